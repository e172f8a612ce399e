#!/usr/bin/env python3
"""Draws the program's icon: the logo's striped sun over a grid floor, on a rounded square.

One list of shapes is written twice: as tarvik.svg, and rasterised by this script into
tarvik-16.png to tarvik-256.png, so the pictures and the scalable icon cannot drift apart.
Only arithmetic, square roots and zlib are used, so every run writes the same bytes.
Usage: draw_icon.py [output directory]   (default: data/icons beside this script's folder)
"""

import math
import os
import struct
import sys
import zlib

from make_pictures import clamp, mix

SIZES = (16, 32, 48, 64, 128, 256)
VIEW = 256.0

SKY_TOP, SKY_LOW = (18, 8, 58), (196, 38, 118)
SUN_TOP, SUN_LOW = (255, 214, 92), (255, 62, 140)
FLOOR_FAR, FLOOR_NEAR = (70, 10, 90), (24, 6, 46)
GRID = (60, 236, 255)
HORIZON = 164.0
SUN_X, SUN_Y, SUN_R = 128.0, 112.0, 72.0


class Gradient:
    """A top-to-bottom blend between two colours, fixed in the picture's own coordinates."""

    def __init__(self, top, bottom, y0, y1):
        self.top, self.bottom, self.y0, self.y1 = top, bottom, y0, y1

    def at(self, _x, y):
        return mix(self.top, self.bottom, (y - self.y0) / (self.y1 - self.y0))


class Shape:
    def __init__(self, fill, opacity):
        self.fill, self.opacity = fill, opacity

    def colour(self, x, y):
        return self.fill.at(x, y) if isinstance(self.fill, Gradient) else self.fill


class Rect(Shape):
    def __init__(self, x, y, w, h, fill, opacity=1.0, radius=0.0):
        super().__init__(fill, opacity)
        self.x, self.y, self.w, self.h, self.r = x, y, w, h, radius
        self.box = (x, y, x + w, y + h)

    def covers(self, x, y):
        if not (self.x <= x < self.x + self.w and self.y <= y < self.y + self.h):
            return False
        if self.r == 0:
            return True
        # Inside the rounded corners: within the radius of the nearest corner's centre.
        cx = min(max(x, self.x + self.r), self.x + self.w - self.r)
        cy = min(max(y, self.y + self.r), self.y + self.h - self.r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= self.r * self.r

    def svg(self, paint):
        corner = f' rx="{num(self.r)}"' if self.r else ""
        return (f'<rect x="{num(self.x)}" y="{num(self.y)}" width="{num(self.w)}" '
                f'height="{num(self.h)}"{corner}{paint}/>')


class Circle(Shape):
    def __init__(self, cx, cy, r, fill, opacity=1.0):
        super().__init__(fill, opacity)
        self.cx, self.cy, self.r = cx, cy, r
        self.box = (cx - r, cy - r, cx + r, cy + r)

    def covers(self, x, y):
        return (x - self.cx) ** 2 + (y - self.cy) ** 2 <= self.r * self.r

    def svg(self, paint):
        return f'<circle cx="{num(self.cx)}" cy="{num(self.cy)}" r="{num(self.r)}"{paint}/>'


class Line(Shape):
    """A straight stroke with square-cut ends."""

    def __init__(self, x1, y1, x2, y2, width, colour):
        super().__init__(colour, 1.0)
        self.x1, self.y1, self.x2, self.y2, self.width = x1, y1, x2, y2, width
        half = width / 2
        self.box = (min(x1, x2) - half, min(y1, y2) - half, max(x1, x2) + half,
                    max(y1, y2) + half)

    def covers(self, x, y):
        dx, dy = self.x2 - self.x1, self.y2 - self.y1
        length = math.sqrt(dx * dx + dy * dy)
        along = ((x - self.x1) * dx + (y - self.y1) * dy) / length
        across = ((x - self.x1) * dy - (y - self.y1) * dx) / length
        return 0 <= along <= length and abs(across) <= self.width / 2

    def svg(self, _paint):
        r, g, b = self.fill
        return (f'<line x1="{num(self.x1)}" y1="{num(self.y1)}" x2="{num(self.x2)}" '
                f'y2="{num(self.y2)}" stroke="#{r:02x}{g:02x}{b:02x}" '
                f'stroke-width="{num(self.width)}"/>')


def num(value):
    return f"{value:.2f}".rstrip("0").rstrip(".")


def scene():
    """The outline every shape is cut to, and the shapes from back to front."""
    outline = Rect(8, 8, 240, 240, (0, 0, 0), radius=48)
    sky = Gradient(SKY_TOP, SKY_LOW, 8, HORIZON)
    sun = Gradient(SUN_TOP, SUN_LOW, 40, 184)
    shapes = [Rect(0, 0, VIEW, HORIZON, sky), Circle(SUN_X, SUN_Y, SUN_R, sun)]
    # The gaps that cut the lower half of the sun widen towards the horizon, as in the logo; each
    # spans the sun's width at its upper edge, which is the wider one.
    for y, h in ((122, 5), (136, 7), (150, 9)):
        half = math.sqrt(SUN_R * SUN_R - (y - SUN_Y) ** 2) + 1
        shapes.append(Rect(SUN_X - half, y, 2 * half, h, sky))
    # The haze lies over the sun too, so the gaps do not show as darker bars in it.
    shapes.append(Circle(SUN_X, SUN_Y, 96, SUN_LOW, opacity=0.25))
    shapes.append(Rect(0, HORIZON, VIEW, VIEW - HORIZON, Gradient(FLOOR_FAR, FLOOR_NEAR,
                                                                   HORIZON, 248)))
    # Rows that crowd towards the horizon, and lines towards one point below the sun that stop
    # short of it, where they would run together.
    shapes += [Rect(0, y - w / 2, VIEW, w, GRID) for y, w in ((174, 3), (190, 4), (213, 5),
                                                               (242, 6))]
    start = (169 - HORIZON) / (VIEW - HORIZON)
    shapes += [Line(SUN_X + k * 56 * start, 169, SUN_X + k * 56, VIEW, 5, GRID)
               for k in range(-4, 5)]
    shapes.append(Rect(0, HORIZON - 2, VIEW, 4, (255, 110, 200), opacity=0.8))
    return outline, shapes


def write_svg(path):
    outline, shapes = scene()
    defs, body, names = [], [], {}
    for shape in shapes:
        paint = ""
        if isinstance(shape.fill, Gradient) and id(shape.fill) in names:
            paint = f' fill="url(#{names[id(shape.fill)]})"'
        elif isinstance(shape.fill, Gradient):
            g = shape.fill
            name = names[id(g)] = f"g{len(defs)}"
            stops = "".join(f'<stop offset="{o}" stop-color="#{c[0]:02x}{c[1]:02x}{c[2]:02x}"/>'
                            for o, c in ((0, g.top), (1, g.bottom)))
            defs.append(f'<linearGradient id="{name}" gradientUnits="userSpaceOnUse" x1="0" '
                        f'y1="{num(g.y0)}" x2="0" y2="{num(g.y1)}">{stops}</linearGradient>')
            paint = f' fill="url(#{name})"'
        elif not isinstance(shape, Line):
            r, g, b = shape.fill
            paint = f' fill="#{r:02x}{g:02x}{b:02x}"'
        if shape.opacity != 1.0:
            paint += f' opacity="{num(shape.opacity)}"'
        body.append("    " + shape.svg(paint))
    defs.append(f'<clipPath id="outline">{outline.svg("")}</clipPath>')
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            f'viewBox="0 0 256 256">\n  <defs>\n'
            + "".join(f"    {d}\n" for d in defs)
            + '  </defs>\n  <g clip-path="url(#outline)">\n'
            + "\n".join(body) + "\n  </g>\n</svg>\n")
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(text)


def render(size):
    """The scene at size x size pixels: rows of (r, g, b, a), averaged over many points a pixel."""
    outline, shapes = scene()
    samples = max(3, 512 // size)
    scale = VIEW / size
    offsets = [(i + 0.5) / samples for i in range(samples)]
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            x0, y0, x1, y1 = px * scale, py * scale, (px + 1) * scale, (py + 1) * scale
            here = [s for s in shapes
                    if s.box[0] < x1 and s.box[2] > x0 and s.box[1] < y1 and s.box[3] > y0]
            total = [0.0, 0.0, 0.0, 0.0]  # premultiplied by coverage
            for dy in offsets:
                y = (py + dy) * scale
                for dx in offsets:
                    x = (px + dx) * scale
                    if not outline.covers(x, y):
                        continue
                    r = g = b = a = 0.0
                    for shape in here:
                        if shape.covers(x, y):
                            o = shape.opacity
                            c = shape.colour(x, y)
                            r, g, b = (c[0] * o + r * (1 - o), c[1] * o + g * (1 - o),
                                       c[2] * o + b * (1 - o))
                            a = o + a * (1 - o)
                    total = [total[0] + r, total[1] + g, total[2] + b, total[3] + a]
            count = samples * samples
            alpha = total[3] / count
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(clamp(v / count / alpha) for v in total[:3])
                           + (clamp(alpha * 255),))
        rows.append(row)
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "icons")
    os.makedirs(target, exist_ok=True)
    write_svg(os.path.join(target, "tarvik.svg"))
    for size in SIZES:
        write_png(os.path.join(target, f"tarvik-{size}.png"), render(size))


if __name__ == "__main__":
    main()
