#!/usr/bin/env python3
"""Draws the program icon, a green key cap with a light "P" on it, at every
size the icon group holds and writes them as one .ico file.

The shapes are described once, in units of the icon's side (0..1), as signed
distance functions; each pixel's coverage comes from the distance at its centre,
so every size is drawn sharp and anti-aliased from the same description.
Sizes below 256 are stored as 32-bit DIBs, the 256-pixel image as PNG.

Usage: draw_icon.py [OUTPUT.ico]   (default: pellix.ico beside this script)
"""

import math
import os
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 128, 256)

EDGE = (0x1F, 0x56, 0x40)  # the lower edge of the cap
FACE = (0x2D, 0x75, 0x58)  # the cap's face
INK = (0xF0, 0xEF, 0xEC)   # the letter


def rounded_box(px, py, x1, y1, x2, y2, radius):
    """Signed distance to a rectangle with rounded corners (negative inside)."""
    cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
    hx, hy = (x2 - x1) / 2 - radius, (y2 - y1) / 2 - radius
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment(px, py, ax, ay, bx, by):
    """Distance to the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def letter(px, py):
    """Signed distance to the "P": a stem and a closed bowl stroked at one width."""
    stroke = 0.125
    stem = segment(px, py, 0.36, 0.24, 0.36, 0.70) - stroke / 2
    # The bowl is a ring around a short horizontal segment, cut at the stem.
    ring = abs(segment(px, py, 0.47, 0.385, 0.53, 0.385) - 0.125) - stroke / 2
    bowl = max(ring, 0.36 - px)
    return min(stem, bowl)


def layers(px, py):
    """The shapes from back to front: (signed distance, colour)."""
    return (
        (rounded_box(px, py, 0.04, 0.08, 0.96, 0.96, 0.2), EDGE),
        (rounded_box(px, py, 0.04, 0.04, 0.96, 0.88, 0.2), FACE),
        (letter(px, py), INK),
    )


def render(size):
    """Straight-alpha RGBA rows, top row first."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = (x + 0.5) / size, (y + 0.5) / size
            r = g = b = a = 0.0
            for distance, colour in layers(px, py):
                # Coverage from the distance in pixels at the pixel's centre.
                cover = min(max(0.5 - distance * size, 0.0), 1.0)
                if cover == 0.0:
                    continue
                # "Over" in premultiplied form.
                r = colour[0] * cover + r * (1 - cover)
                g = colour[1] * cover + g * (1 - cover)
                b = colour[2] * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            if a > 0:
                row.append((round(r / a), round(g / a), round(b / a), round(a * 255)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def dib_image(rows):
    """A 32-bit icon image: header of twice the height, BGRA bottom-up, AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(pixels) + bytes(mask)


def png_image(rows):
    size = len(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def ico(images):
    """The .ico container for (size, image bytes) pairs."""
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        side = 0 if size == 256 else size
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "pellix.ico")
    images = []
    for size in SIZES:
        rows = render(size)
        images.append((size, png_image(rows) if size == 256 else dib_image(rows)))
    with open(target, "wb") as f:
        f.write(ico(images))


if __name__ == "__main__":
    main()
