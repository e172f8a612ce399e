#!/usr/bin/env python3
"""Draws the program icon of the Windows build: the dusk of the main window's logo, square.

A placeholder until the program has a drawn icon. 16, 32 and 48 pixels, 32-bit, in one ICO file;
like make_pictures.py it uses only arithmetic, so every run writes the same bytes.
Usage: make_icon.py [output file]   (default: src/windows/tarvik.ico beside this script)
"""

import os
import struct
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the clone
from make_pictures import dusk  # noqa: E402

SIZES = (16, 32, 48)


def icon_image(size):
    """One ICO entry: a bottom-up BGRA bitmap of double height, then an all-opaque AND mask."""
    pixel = dusk(size, size)
    mask_row = (size + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         size * size * 4 + mask_row * size, 0, 0, 0, 0)
    colours = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b = pixel(x, y)
            colours += bytes((b, g, r, 255))
    return header + bytes(colours) + bytes(mask_row * size)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src", "windows",
                                                                "tarvik.ico")
    images = [icon_image(size) for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    for size, image in zip(SIZES, images):
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    with open(target, "wb") as out:
        out.write(directory + b"".join(images))


if __name__ == "__main__":
    main()
