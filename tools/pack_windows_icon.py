#!/usr/bin/env python3
"""Packs the program icon of the Windows build: the committed PNGs of data/icons in one ICO file.

Windows takes PNG images inside an ICO from Vista on; the 16, 32, 48 and 256 pixel pictures are
the same that tools/draw_icon.py draws for the desktop, so the two icons never drift apart.
Usage: pack_windows_icon.py [output file]   (default: src/windows/tarvik.ico beside this script)
"""

import os
import struct
import sys

SIZES = (16, 32, 48, 256)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src", "windows",
                                                                 "tarvik.ico")
    pictures = []
    for size in SIZES:
        with open(os.path.join(here, "..", "data", "icons", f"tarvik-{size}.png"), "rb") as png:
            pictures.append((size, png.read()))
    # The header, one directory entry per picture, then the pictures one after the other.
    offset = 6 + 16 * len(pictures)
    directory = b""
    for size, data in pictures:
        side = 0 if size == 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(target, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, len(pictures)) + directory
                  + b"".join(data for _, data in pictures))


if __name__ == "__main__":
    main()
