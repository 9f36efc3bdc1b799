#!/usr/bin/python3
"""Draws the program's icon (VORLIXLOGO, 32 x 32 and 16 x 16 in 16 colours)
and the two rules of the session report (Line.jpg, Line2.jpg, 8-bit grey)
that are shipped beside the program, and writes each engine's name across
the band of its logo. Run from this folder after draw_bitmaps.py; needs PIL."""
import struct

from PIL import Image, ImageDraw, ImageFont

ENGINE_NAMES = {"555-1212": "555-1212", "yahoo": "Yahoo", "altavista": "AltaVista", "excite": "Excite",
                "hotbot": "HotBot", "lycos": "Lycos", "opentext": "OpenText", "webcrawler": "WebCrawler",
                "bizwiz": "BizWiz", "infospace": "InfoSpace", "linkstar": "LinkStar", "infoseek": "Infoseek",
                "mallpark": "MallPark", "infohiway": "InfoHiway", "linkmonster": "LinkMonster"}
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

ICON_COLOURS = [(0, 0, 0), (0, 40, 110), (0, 80, 170), (30, 120, 220), (90, 170, 255), (255, 220, 0),
                (255, 255, 255), (200, 200, 200)] + [(0, 0, 0)] * 8


def icon_pixels(size):
    """A blue disc with a yellow V: the program's mark."""
    picture = Image.new("P", (size, size), 0)
    picture.putpalette([c for colour in ICON_COLOURS for c in colour])
    draw = ImageDraw.Draw(picture)
    for ring in range(4):
        inset = ring * size // 16
        draw.ellipse([inset, inset, size - 1 - inset, size - 1 - inset], fill=1 + ring)
    w = max(1, size // 8)
    draw.line([(size * 5 // 16, size * 9 // 32), (size // 2, size * 24 // 32)], fill=5, width=w)
    draw.line([(size // 2, size * 24 // 32), (size * 11 // 16, size * 9 // 32)], fill=5, width=w)
    mask = Image.new("1", (size, size), 1)
    ImageDraw.Draw(mask).ellipse([0, 0, size - 1, size - 1], fill=0)
    return picture, mask


def icon_entry(size):
    picture, mask = icon_pixels(size)
    row_bytes = (size * 4 + 31) // 32 * 4
    xor = b"".join(bytes(((picture.getpixel((x, y)) << 4) | picture.getpixel((x + 1, y)))
                         for x in range(0, size, 2)).ljust(row_bytes, b"\0")
                   for y in reversed(range(size)))
    mask_row_bytes = (size + 31) // 32 * 4
    and_mask = b""
    for y in reversed(range(size)):
        bits = 0
        for x in range(size):
            bits = bits << 1 | (1 if mask.getpixel((x, y)) else 0)
        and_mask += bits.to_bytes(size // 8, "big").ljust(mask_row_bytes, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(and_mask), 0, 0, 16, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in ICON_COLOURS)
    return header + table + xor + and_mask


def write_icon(path, sizes):
    entries = [icon_entry(size) for size in sizes]
    offset = 6 + 16 * len(entries)
    directory = struct.pack("<HHH", 0, 1, len(entries))
    for size, data in zip(sizes, entries):
        directory += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    with open(path, "wb") as out:
        out.write(directory + b"".join(entries))


def write_rule(path, width, height, dark, light):
    """A horizontal rule that fades out at both ends, in 8-bit grey."""
    rule = Image.new("L", (width, height), 255)
    for x in range(width):
        edge = min(x, width - 1 - x) / (width / 4)
        for y in range(height):
            depth = 1 - abs(y - (height - 1) / 2) / (height / 2)
            shade = dark + (light - dark) * (1 - min(1.0, edge) * depth)
            rule.putpixel((x, y), round(shade))
    rule.save(path, "JPEG", quality=90)


def label_logo(name, text, size=13):
    """The name in the picture's band (palette entry 14), dark on a light band
    and light on a dark one, with the band widened to hold it."""
    logo = Image.open(f"bitmaps/{name}.bmp")
    palette = logo.getpalette()
    red, green, blue = palette[14 * 3:14 * 3 + 3]
    ink = 0 if red * 3 + green * 6 + blue > 1200 else 15
    font = ImageFont.truetype(FONT, size)
    draw = ImageDraw.Draw(logo)
    top, bottom = logo.height * 2 // 5 - 3, logo.height * 3 // 5 + 3
    draw.rectangle([0, top, logo.width - 1, bottom], fill=14)
    box = draw.textbbox((0, 0), text, font=font)
    x = (logo.width - (box[2] - box[0])) // 2 - box[0]
    y = (top + bottom + 1 - (box[3] - box[1])) // 2 - box[1]
    draw.text((x, y), text, font=font, fill=ink)
    logo.save(f"bitmaps/{name}.bmp")


write_icon("icons/vorlix.ico", [32, 16])
for file_name, engine_name in ENGINE_NAMES.items():
    label_logo(file_name, engine_name)
# The program's own pictures: the main window, the start-up box, About.
label_logo("main", "Vorlix!", 30)
label_logo("welcome", "Vorlix!", 18)
label_logo("about", "Vorlix!", 24)
write_rule("../shipped/Line.jpg", 781, 15, 30, 255)
write_rule("../shipped/Line2.jpg", 781, 15, 130, 255)
