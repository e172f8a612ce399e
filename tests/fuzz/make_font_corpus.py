#!/usr/bin/env python3
"""Writes the seeds of the font target's corpus: tiny TrueType fonts that hold only bitmaps, in
each index and image format the converter reads, a few that it must refuse, and the same fonts
behind the control bytes of the cache mode with edits of the cache. Writes the font of one pixel
into tests/data/fonts too, for the converter's suite.

Every seed starts with the mode byte: 0, then the font; 1, then the font's length (two bytes,
big-endian), the font and the cache edits, four bytes each (kind, offset in two bytes, value).
Only packing, so every run writes the same bytes.
Usage: make_font_corpus.py [output directory]   (default: corpus-font beside this script, and
tests/data/fonts; with a directory named, the seeds only)
"""

import os
import struct
import sys

# The strike the program outlines: 13 pixels high.
STRIKE = 13

# Three glyphs of 5 x 7 pixels, a row a string: the empty box, "A" and "B".
GLYPHS = [
    None,
    [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
]
WIDTH, HEIGHT, BEARING_X, BEARING_Y, ADVANCE = 5, 7, 1, 7, 7


def checksum(table):
    padded = table + b"\0" * (-len(table) % 4)
    return sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF


def sfnt(tables):
    """The font file of tables {tag: bytes}, in the order of their tags, the head's checksum
    adjustment set."""
    tags = sorted(tables)
    power = 1
    log = 0
    while power * 2 <= len(tags):
        power *= 2
        log += 1
    header = struct.pack(">IHHHH", 0x00010000, len(tags), power * 16, log,
                         len(tags) * 16 - power * 16)
    offset = len(header) + 16 * len(tags)
    directory = b""
    body = b""
    for tag in tags:
        table = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(table), offset + len(body), len(table))
        body += table + b"\0" * (-len(table) % 4)
    font = bytearray(header + directory + body)
    if b"head" in tables:
        at = offset + body.find(tables[b"head"])
        struct.pack_into(">I", font, at + 8, (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font)


def rows_to_bits(rows, bit_aligned):
    bits = ""
    for row in rows:
        line = "".join("1" if c == "#" else "0" for c in row)
        bits += line if bit_aligned else line + "0" * (-len(line) % 8)
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def small_metrics():
    return struct.pack(">BBbbB", HEIGHT, WIDTH, BEARING_X, BEARING_Y, ADVANCE)


def big_metrics():
    return struct.pack(">BBbbBbbB", HEIGHT, WIDTH, BEARING_X, BEARING_Y, ADVANCE, 0, 0, 0)


def strike_tables(index_format, image_format, strikes=(STRIKE,), bit_depth=1):
    """EBLC and EBDT with one strike per height, each with one subtable of glyphs 1 and 2 (index
    format 1 also lists glyph 0, without a bitmap)."""
    ebdt = bytearray(struct.pack(">I", 0x00020000))
    subtables = []
    for _ in strikes:
        first = 0 if index_format == 1 else 1
        images = []
        for glyph in range(first, len(GLYPHS)):
            rows = GLYPHS[glyph]
            if rows is None:
                images.append(b"")
            elif image_format == 1:
                images.append(small_metrics() + rows_to_bits(rows, False))
            elif image_format == 2:
                images.append(small_metrics() + rows_to_bits(rows, True))
            else:
                images.append(rows_to_bits(rows, True))
        image_data = len(ebdt)
        offsets = [0]
        for image in images:
            ebdt += image
            offsets.append(offsets[-1] + len(image))
        if index_format == 1:
            body = struct.pack(">%dI" % len(offsets), *offsets)
        elif index_format == 3:
            body = struct.pack(">%dH" % len(offsets), *offsets)
            body += b"\0" * (-len(body) % 4)
        else:
            body = struct.pack(">I", len(images[0])) + big_metrics()
        header = struct.pack(">HHI", index_format, image_format, image_data)
        subtables.append((first, len(GLYPHS) - 1, header + body))

    sizes = b""
    arrays = b""
    array_start = 8 + 48 * len(strikes)
    for height, (first, last, subtable) in zip(strikes, subtables):
        array_offset = array_start + len(arrays)
        array = struct.pack(">HHI", first, last, 8) + subtable
        line = struct.pack(">bbBbbbbbbbbb", height - 2, -2, ADVANCE, 0, 0, 0, 0, 0, 0, 0, 0, 0)
        sizes += struct.pack(">IIII", array_offset, len(array), 1, 0) + line + line
        sizes += struct.pack(">HHBBBb", first, last, height, height, bit_depth, 1)
        arrays += array
    eblc = struct.pack(">II", 0x00020000, len(strikes)) + sizes + arrays
    return eblc, bytes(ebdt)


def font(index_format=1, image_format=1, strikes=(STRIKE,), bit_depth=1, maxp_v1=True,
         os2=True, units=1000):
    glyphs = len(GLYPHS)
    eblc, ebdt = strike_tables(index_format, image_format, strikes, bit_depth)
    head = struct.pack(">IIIIHHQQhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, units,
                       0, 0, 0, -150, 600, 800, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhh4hhH", 0x00010000, 800, -200, 0, 700, 0, 0, 600, 1, 0, 0,
                       0, 0, 0, 0, 0, 2)
    # Two long metrics; the last glyph takes the second one's advance.
    hmtx = struct.pack(">HhHhh", 500, 0, 700, 0, 0)
    if maxp_v1:
        maxp = struct.pack(">IH13H", 0x00010000, glyphs, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0)
    else:
        maxp = struct.pack(">IH", 0x00005000, glyphs)
    # Format 4: "A" and "B" to glyphs 1 and 2, then the closing segment.
    segments = [(0x41, 0x42, -0x40), (0xFFFF, 0xFFFF, 1)]
    count = len(segments)
    cmap4 = struct.pack(">HHHHHHH", 4, 16 + 8 * count, 0, 2 * count, 2, 0, 0)
    cmap4 += struct.pack(">%dH" % count, *(end for _, end, _ in segments)) + b"\0\0"
    cmap4 += struct.pack(">%dH" % count, *(start for start, _, _ in segments))
    cmap4 += struct.pack(">%dh" % count, *(delta for _, _, delta in segments))
    cmap4 += struct.pack(">%dH" % count, *([0] * count))
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + cmap4
    tables = {b"head": head, b"hhea": hhea, b"maxp": maxp, b"hmtx": hmtx, b"cmap": cmap,
              b"EBLC": eblc, b"EBDT": ebdt}
    if os2:
        tables[b"OS/2"] = struct.pack(">Hhhh", 1, 500, 400, 0) + b"\0" * 60 + struct.pack(
            ">hhhHH", 800, -200, 0, 800, 200) + b"\0" * 8
    return sfnt(tables)


def one_pixel_font():
    """A font of one glyph of one pixel, its tables laid out so that every 16 bytes after the
    directory read as a directory entry inside the file: raising the table count makes a directory
    that runs past the end with every entry in it otherwise in order."""
    head = bytearray(54)
    struct.pack_into(">IIIIHH", head, 0, 0x00010000, 0x00010000, 0, 0, 0, 1000)
    hhea = bytearray(36)
    struct.pack_into(">Ihh", hhea, 0, 0x00010000, 800, -200)
    struct.pack_into(">H", hhea, 34, 1)
    # The strike's size record, then its one subtable: index format 2, image format 5, glyph 0
    # alone, its header and metrics where no entry's offset or length is read.
    eblc = bytearray(104)
    struct.pack_into(">IIIIII", eblc, 0, 0x00020000, 1, 56, 48, 1, 0)
    struct.pack_into(">HHBBBb", eblc, 48, 0, 0, STRIKE, STRIKE, 1, 1)
    struct.pack_into(">HHI", eblc, 56, 0, 0, 28)
    struct.pack_into(">HHII", eblc, 84, 2, 5, 4, 1)
    struct.pack_into(">BBbbB", eblc, 96, 1, 1, 0, 1, 2)
    tables = {b"head": bytes(head), b"hhea": bytes(hhea), b"maxp": struct.pack(">IH", 0x5000, 1),
              b"hmtx": struct.pack(">Hh", 2, 0), b"cmap": bytes(4), b"EBLC": bytes(eblc),
              b"EBDT": struct.pack(">IB", 0x00020000, 0x80)}
    tags = sorted(tables)
    offset = 12 + 16 * len(tags)
    directory = b""
    body = b""
    for tag in tags:
        directory += struct.pack(">4sIII", tag, 0, offset + len(body), len(tables[tag]))
        body += tables[tag] + bytes(-len(tables[tag]) % 16)
    return struct.pack(">IHHHH", 0x00010000, len(tags), 0, 0, 0) + directory + body


def cache_seed(font_bytes, edits):
    seed = struct.pack(">BH", 1, len(font_bytes)) + font_bytes
    for kind, at, value in edits:
        seed += struct.pack(">BHB", kind, at, value)
    return seed


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "corpus-font")
    os.makedirs(out, exist_ok=True)
    pixel = one_pixel_font()
    if len(sys.argv) == 1:
        fixtures = os.path.join(here, "..", "data", "fonts")
        os.makedirs(fixtures, exist_ok=True)
        with open(os.path.join(fixtures, "one-pixel.ttf"), "wb") as file:
            file.write(pixel)
    fonts = {
        "index1-image1": font(1, 1),
        "index3-image2": font(3, 2, maxp_v1=False, os2=False),
        "index2-image5": font(2, 5),
        "two-strikes": font(1, 2, strikes=(11, STRIKE)),
        "units-per-em-2048": font(3, 1, units=2048),
    }
    seeds = {"font-" + name: b"\0" + data for name, data in fonts.items()}
    whole = fonts["index1-image1"]
    seeds["font-cut-short"] = b"\0" + whole[:len(whole) * 2 // 3]
    seeds["font-other-strike"] = b"\0" + font(1, 1, strikes=(16,))
    seeds["font-two-bits-a-pixel"] = b"\0" + font(2, 5, bit_depth=2)
    seeds["font-image-format-7"] = b"\0" + font(1, 7)
    seeds["font-one-pixel"] = b"\0" + pixel
    beyond = (len(pixel) - 12) // 16 + 1
    seeds["font-directory-beyond-the-end"] = b"\0" + pixel[:4] + struct.pack(">H", beyond) + pixel[6:]
    # Cache edits: 0 a byte changed, 1 cut short, 2 a byte put in, 3 a byte taken out, 4 the
    # outlines of another pixel size with their length, 5 the length changed.
    seeds["cache-as-made"] = cache_seed(whole, [])
    seeds["cache-byte-changed"] = cache_seed(fonts["index3-image2"], [(0, 40, 1)])
    seeds["cache-cut-short"] = cache_seed(fonts["index2-image5"], [(1, 300, 0)])
    seeds["cache-byte-in-out"] = cache_seed(whole, [(2, 90, 0x55), (3, 200, 0)])
    seeds["cache-other-outlines"] = cache_seed(fonts["two-strikes"], [(4, 0, 11)])
    seeds["cache-length-changed"] = cache_seed(whole, [(5, 0, 129)])
    seeds["cache-no-font"] = cache_seed(b"OTTO", [(0, 0, 0)])
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as file:
            file.write(data)


if __name__ == "__main__":
    main()
