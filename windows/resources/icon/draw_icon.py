#!/usr/bin/env python3
"""Draws the program icon, a green key cap with a light "P" on it, and the
icon the tray shows while Pellix is paused, the same cap in grey with a
pause sign (two bars) in place of the letter, and the paused icons of a
high-contrast theme, the cap's outline and the sign white on a black cap (for
a theme of light text) or black on a white one (dark text), at every size an
icon group holds, and writes each as one .ico file. The paused icon says it
by its shape as well as its colour; the faces of both caps stand out from a
black and from a white taskbar by 3.8:1 or more, the letter and the sign from
their face by 4.6:1 or more, and the high-contrast ones are ringed in the
colour that stands out from the theme's ground.

The shapes are described once, in units of the icon's side (0..1), as signed
distance functions; each pixel's coverage comes from the distance at its centre,
so every size is drawn sharp and anti-aliased from the same description.
Sizes below 256 are stored as 32-bit DIBs, the 256-pixel image as PNG.

Usage: draw_icon.py [FOLDER]   (default: beside this script; writes
pellix.ico, pellix-paused.ico, pellix-paused-light.ico and
pellix-paused-dark.ico)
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
PAUSED_EDGE = (0x4A, 0x47, 0x43)  # the paused cap's lower edge
PAUSED_FACE = (0x6E, 0x6A, 0x64)  # the paused cap's face
OUTLINE = 0.09  # the high-contrast cap's outline, inside its boundary
# A shade off pure white and black: Wine's notification area leaves pixels of
# either out of some icons; 19:1 against each other all the same.
WHITE, BLACK = (0xF8, 0xF8, 0xF8), (0x08, 0x08, 0x08)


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


def pause_sign(px, py):
    """Signed distance to two upright bars, centred on the cap's face."""
    left = rounded_box(px, py, 0.30, 0.24, 0.44, 0.68, 0.03)
    right = rounded_box(px, py, 0.56, 0.24, 0.70, 0.68, 0.03)
    return min(left, right)


def layers(px, py):
    """The program icon's shapes from back to front: (signed distance, colour)."""
    return (
        (rounded_box(px, py, 0.04, 0.08, 0.96, 0.96, 0.2), EDGE),
        (rounded_box(px, py, 0.04, 0.04, 0.96, 0.88, 0.2), FACE),
        (letter(px, py), INK),
    )


def paused_layers(px, py):
    """The paused icon's shapes, as layers() gives them."""
    return (
        (rounded_box(px, py, 0.04, 0.08, 0.96, 0.96, 0.2), PAUSED_EDGE),
        (rounded_box(px, py, 0.04, 0.04, 0.96, 0.88, 0.2), PAUSED_FACE),
        (pause_sign(px, py), INK),
    )


def outlined_paused_layers(ink, ground):
    """The high-contrast paused icon's shapes: one cap of face and edge in
    `ground`, its outline and the pause sign in `ink`."""
    def shapes(px, py):
        cap = rounded_box(px, py, 0.04, 0.04, 0.96, 0.96, 0.2)
        return (
            (cap, ground),
            (max(cap, -(cap + OUTLINE)), ink),
            (pause_sign(px, py), ink),
        )
    return shapes


def render(size, layers=layers):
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
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, shapes in (("pellix.ico", layers), ("pellix-paused.ico", paused_layers),
                         ("pellix-paused-light.ico", outlined_paused_layers(WHITE, BLACK)),
                         ("pellix-paused-dark.ico", outlined_paused_layers(BLACK, WHITE))):
        images = []
        for size in SIZES:
            rows = render(size, shapes)
            images.append((size, png_image(rows) if size == 256 else dib_image(rows)))
        with open(os.path.join(folder, name), "wb") as f:
            f.write(ico(images))


if __name__ == "__main__":
    main()
