#!/usr/bin/env python3
"""Draws the program's own palette bitmaps: one logo per engine and the
pictures of the windows. Each is an 8-bit BMP with a 16-colour table: a
two-colour gradient, a band and a pattern of blocks, so they tell apart."""
import struct

PICTURES = {  # file: (width, height, first colour, second colour, band)
    "555-1212": (128, 60, (0, 64, 160), (0, 160, 255), (255, 220, 0)),
    "yahoo": (128, 60, (120, 0, 120), (220, 60, 200), (255, 255, 255)),
    "altavista": (128, 60, (0, 40, 90), (60, 120, 200), (255, 200, 0)),
    "excite": (128, 60, (160, 0, 0), (255, 90, 60), (255, 255, 255)),
    "hotbot": (128, 60, (0, 120, 0), (120, 220, 0), (255, 60, 0)),
    "lycos": (128, 60, (20, 20, 20), (120, 120, 120), (255, 0, 0)),
    "opentext": (128, 60, (0, 90, 90), (0, 200, 190), (255, 255, 0)),
    "webcrawler": (128, 60, (90, 40, 0), (220, 140, 40), (0, 0, 0)),
    "bizwiz": (128, 60, (0, 0, 90), (90, 90, 255), (255, 160, 0)),
    "infospace": (128, 60, (60, 0, 0), (200, 40, 80), (200, 255, 200)),
    "linkstar": (128, 60, (10, 10, 60), (40, 40, 160), (255, 255, 120)),
    "infoseek": (128, 60, (0, 70, 40), (60, 180, 120), (255, 255, 255)),
    "mallpark": (128, 60, (100, 60, 0), (255, 190, 90), (0, 80, 0)),
    "infohiway": (128, 60, (40, 40, 40), (200, 200, 40), (0, 0, 160)),
    "linkmonster": (128, 60, (0, 60, 0), (60, 160, 60), (255, 0, 255)),
    "main": (240, 160, (0, 0, 0), (0, 60, 140), (255, 255, 0)),
    "welcome": (200, 80, (0, 0, 40), (0, 90, 180), (255, 255, 0)),
    "about": (160, 120, (30, 0, 50), (120, 40, 200), (255, 255, 0)),
    "list": (160, 120, (240, 240, 240), (190, 190, 230), (0, 0, 128)),
}


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def draw(name, width, height, first, second, band):
    palette = [mix(first, second, i / 13) for i in range(14)] + [band, (255, 255, 255)]
    seed = sum(map(ord, name))
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            index = min(13, x * 14 // width)
            if height * 2 // 5 <= y < height * 3 // 5:
                index = 14
            elif ((x // 8 + y // 8 + seed) % 7) == 0 and y % 8 < 4:
                index = 15
            row.append(index)
        row += bytes((-width) % 4)
        rows.append(bytes(row))
    pixels = b"".join(reversed(rows))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 16, 16)
    with open(f"bitmaps/{name}.bmp", "wb") as out:
        out.write(header + info + table + pixels)


for name, spec in PICTURES.items():
    draw(name, *spec)
