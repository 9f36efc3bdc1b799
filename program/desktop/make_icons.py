#!/usr/bin/python3
"""Makes the desktop icons (PNG, the usual sizes) from the program's own icon
art, program/resources/icons/vorlix.ico, scaled by whole pixels so that the
small picture stays crisp."""
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "resources", "icons", "vorlix.ico")
SIZES = (16, 32, 48, 64, 128)


def main():
    art = Image.open(sys.argv[1] if len(sys.argv) > 1 else SOURCE).convert("RGBA")
    for size in SIZES:
        picture = art.resize((size, size), Image.NEAREST if size % art.width == 0 else Image.LANCZOS)
        picture.save(os.path.join(HERE, "icons", "vorlix-%d.png" % size), optimize=True)


if __name__ == "__main__":
    main()
