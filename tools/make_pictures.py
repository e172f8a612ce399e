#!/usr/bin/env python3
"""Draws the program's two pictures as 24-bit BMP files.

101.bmp (394 x 213): the logo of the main window, a striped sun over a grid floor at dusk.
102.bmp (271 x 248): the picture of the about dialog, the rings of two wave sources.

Only arithmetic and square roots are used, so every run writes the same bytes. After a change
of 101.bmp, build/tools/pictures/tarvik_scale_logo makes the logo's pictures for 100, 150 and
200 % from it anew.
Usage: make_pictures.py [output directory]   (default: src/ui/pictures beside this script)
"""

import math
import os
import struct
import sys


def write_bmp(path, width, height, pixel):
    """Writes pixel(x, y) -> (r, g, b) for a top-left origin as an uncompressed 24-bit BMP."""
    row_size = (width * 3 + 3) // 4 * 4
    image_size = row_size * height
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + image_size, 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    rows = []
    for y in range(height - 1, -1, -1):  # BMP rows run bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        rows.append(bytes(row))
    with open(path, "wb") as out:
        out.write(header + info + b"".join(rows))


def clamp(value):
    return max(0, min(255, int(value + 0.5)))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smoothstep(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def supersampled(shade, samples):
    """Averages shade(x, y) over samples x samples points inside each pixel."""
    offsets = [(i + 0.5) / samples for i in range(samples)]
    count = samples * samples

    def pixel(x, y):
        r = g = b = 0.0
        for dy in offsets:
            for dx in offsets:
                cr, cg, cb = shade(x + dx, y + dy)
                r += cr
                g += cg
                b += cb
        return clamp(r / count), clamp(g / count), clamp(b / count)

    return pixel


def star(x, y):
    """A sparse, fixed scatter of faint points from an integer hash."""
    h = (int(x) * 73856093) ^ (int(y) * 19349663)
    h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
    return h % 997 == 0


def dusk(width, height):
    horizon = height * 0.64
    sun_x, sun_r = width * 0.5, height * 0.36
    sun_y = horizon - sun_r * 0.5
    sky_top, sky_low = (18, 8, 58), (196, 38, 118)
    sun_top, sun_low = (255, 214, 92), (255, 62, 140)
    floor, grid = (24, 6, 46), (60, 236, 255)

    def shade(x, y):
        if y < horizon:
            t = y / horizon
            colour = mix(sky_top, sky_low, t * math.sqrt(t))
            if star(x, y) and y < horizon * 0.55:
                colour = mix(colour, (255, 255, 255), 0.8)
            dx, dy = x - sun_x, y - sun_y
            distance = math.sqrt(dx * dx + dy * dy)
            # A soft glow around the disc, then the disc with gaps that widen towards the horizon.
            colour = mix(colour, sun_low, 0.35 * (1 - smoothstep(sun_r, sun_r * 1.9, distance)))
            if distance < sun_r:
                depth = (y - (sun_y - sun_r)) / (2 * sun_r)
                band = (y - sun_y) / (sun_r * 0.16)
                gap = 0.0 if depth < 0.4 else min(0.6, (depth - 0.4) * 1.1)
                if band - math.floor(band) >= gap:
                    colour = mix(sun_top, sun_low, depth * 1.3)
            return colour
        # The floor: lines towards one vanishing point, and rows that crowd towards the horizon.
        depth = (y - horizon) / (height - horizon)
        colour = mix(floor, (70, 10, 90), 1 - depth)
        row = math.sqrt(depth) * 9
        spread = (x - sun_x) / max(depth, 0.02)
        column = spread / (width * 0.09)
        near_row = abs(row - round(row)) < 0.05 + 0.08 * depth
        near_column = abs(column - round(column)) < 0.03 / max(depth, 0.08) * depth + 0.02
        if near_row or near_column:
            colour = mix(colour, grid, 0.35 + 0.65 * depth)
        return mix(colour, sky_low, 0.8 * (1 - smoothstep(0.0, 0.3, depth)))

    return supersampled(shade, 3)


def rings(width, height):
    sources = ((width * 0.34, height * 0.40), (width * 0.70, height * 0.62))
    wavelength = 17.0
    pink, cyan, ground = (255, 70, 170), (70, 220, 255), (8, 4, 20)

    def shade(x, y):
        level = 0.0
        for sx, sy in sources:
            dx, dy = x - sx, y - sy
            distance = math.sqrt(dx * dx + dy * dy)
            phase = distance / wavelength
            triangle = abs(2 * (phase - math.floor(phase)) - 1)  # 1 on a crest, 0 between
            level += smoothstep(0.2, 1.0, triangle) / (1 + distance / 90)
        hue = smoothstep(0, width, x + (height - y) * 0.5)
        colour = mix(pink, cyan, hue)
        cx, cy = (x / width - 0.5) * 2, (y / height - 0.5) * 2
        vignette = 1 - smoothstep(0.7, 1.45, math.sqrt(cx * cx + cy * cy))
        return mix(ground, colour, min(1.0, level * 0.9) * vignette)

    return supersampled(shade, 2)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src", "ui", "pictures")
    os.makedirs(target, exist_ok=True)
    write_bmp(os.path.join(target, "101.bmp"), 394, 213, dusk(394, 213))
    write_bmp(os.path.join(target, "102.bmp"), 271, 248, rings(271, 248))


if __name__ == "__main__":
    main()
