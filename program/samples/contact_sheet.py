#!/usr/bin/env python3
"""Puts every PNG snapshot of a folder on one page, in name order, each
under its name: python3 contact_sheet.py FOLDER OUT.png"""
import os
import sys

from PIL import Image, ImageDraw

folder, out = sys.argv[1], sys.argv[2]
names = sorted(n for n in os.listdir(folder) if n.endswith(".png"))
pictures = [(n, Image.open(os.path.join(folder, n)).convert("RGB")) for n in names]
if not pictures:
    sys.exit("no snapshots in " + folder)
columns, gap, label = 4, 10, 16
cell_w = max(p.width for _, p in pictures)
cell_h = max(p.height for _, p in pictures) + label
rows = (len(pictures) + columns - 1) // columns
sheet = Image.new("RGB", (columns * (cell_w + gap) + gap, rows * (cell_h + gap) + gap), (255, 255, 255))
draw = ImageDraw.Draw(sheet)
for i, (name, picture) in enumerate(pictures):
    x = gap + (i % columns) * (cell_w + gap)
    y = gap + (i // columns) * (cell_h + gap)
    draw.text((x, y), name, fill=(0, 0, 0))
    sheet.paste(picture, (x, y + label))
sheet.save(out)
