#!/usr/bin/env python3
"""Draws Cloudacre's application icons and writes them as PNG files into packaging/icons/.

    scripts/make-icons.py [OUT_DIR]

The picture is the game's own: a smiling rain cloud over a green field with garden beds, on the
game's sky blue. It is drawn from a few shapes (signed distances, one sample a pixel with an
anti-aliased edge), so every size is drawn afresh rather than scaled. Plain Python (zlib only);
the same input always gives the same bytes. The icons are committed: run this again after
changing the drawing, and commit what it writes.

  cloudacre-N.png           N = 48 64 96 128 192 256 512: a rounded square with clear corners,
                            for the desktop (hicolor) and the web page's "any" icons
  cloudacre-maskable-N.png  N = 192 512: the whole square filled, the picture inside the middle
                            80 per cent that a phone's mask may keep (the web page's maskable icon)
"""
import math
import os
import struct
import sys
import zlib

SIZES = [48, 64, 96, 128, 192, 256, 512]
MASKABLE_SIZES = [192, 512]
# A maskable icon's safe zone is a circle of 40 per cent of its size around the middle.
MASKABLE_SCALE = 0.78


def hex_colour(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


SKY = hex_colour('#9bd1f5')          # the page's background and theme colour
GRASS = hex_colour('#7cc95a')
GRASS_DARK = hex_colour('#5faa45')
SOIL = hex_colour('#8b5a35')
SOIL_DARK = hex_colour('#6e4428')
SPROUT = hex_colour('#3f9a35')
CLOUD = hex_colour('#ffffff')
CLOUD_SHADE = hex_colour('#dbe9f5')
FACE = hex_colour('#3b4a5c')
RAIN = hex_colour('#3d8fe0')


# --- signed distances (negative inside), in picture units: the icon is the unit square, y down -----

def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def rounded_box(x, y, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def drop(x, y, cx, cy, r):
    """A rain drop: a circle drawn out to a point above it."""
    round_part = circle(x, y, cx, cy, r)
    # The point: a cone from (cx, cy - 2.2 r) meeting the circle along its tangents.
    tip = cy - 2.2 * r
    if tip <= y <= cy:
        half = r * (y - tip) / (cy - tip) * 1.08
        cone = abs(x - cx) - half
        return min(round_part, max(cone, tip - y))
    return round_part


def cloud(x, y):
    return min(circle(x, y, 0.335, 0.425, 0.135), circle(x, y, 0.5, 0.345, 0.185),
               circle(x, y, 0.665, 0.43, 0.13), rounded_box(x, y, 0.215, 0.4, 0.785, 0.56, 0.08))


def smile(x, y):
    """The cloud's mouth: the lower half of a ring, with round ends."""
    cx, cy, r, w = 0.5, 0.46, 0.036, 0.012
    if y > cy:
        return abs(circle(x, y, cx, cy, r)) - w
    return min(circle(x, y, cx - r, cy, w), circle(x, y, cx + r, cy, w))


def ground(x, y):
    """The field: below a wide hill whose top is at y = 0.72 in the middle."""
    return circle(x, y, 0.5, 2.02, 1.3)


BEDS = [(0.2, 0.36), (0.42, 0.58), (0.64, 0.8)]  # x spans of the garden beds


def beds(x, y):
    return min(rounded_box(x, y, x0, 0.8, x1, 0.895, 0.025) for x0, x1 in BEDS)


def sprouts(x, y):
    d = 1e9
    for x0, x1 in BEDS:
        cx = (x0 + x1) / 2
        stem = rounded_box(x, y, cx - 0.008, 0.77, cx + 0.008, 0.815, 0.006)
        leaves = min(circle(x, y, cx - 0.025, 0.765, 0.024), circle(x, y, cx + 0.025, 0.765, 0.024))
        d = min(d, stem, leaves)
    return d


def rain(x, y):
    return min(drop(x, y, 0.37, 0.67, 0.03), drop(x, y, 0.5, 0.7, 0.03), drop(x, y, 0.63, 0.67, 0.03))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def coverage(d, px):
    """How much of a pixel of width px a shape at signed distance d covers, in 16 steps (enough for
    a smooth edge, and few enough for a palette of 256 colours: a third of the bytes)."""
    return round(min(1.0, max(0.0, 0.5 - d / px)) * 15) / 15


def picture(x, y, px):
    """The colour at (x, y) of the picture, without the icon's outline."""
    c = SKY
    g = coverage(ground(x, y), px)
    if g > 0:
        # A darker band low on the field.
        field = GRASS_DARK if y > 0.93 else GRASS
        c = mix(c, field, g)
        c = mix(c, SOIL, coverage(beds(x, y), px))
        c = mix(c, SOIL_DARK, coverage(max(beds(x, y), 0.86 - y), px))
        c = mix(c, SPROUT, coverage(sprouts(x, y), px))
    c = mix(c, RAIN, coverage(rain(x, y), px))
    k = cloud(x, y)
    if k < px:
        # Lit from above: the underside of the cloud is a little blue.
        c = mix(c, mix(CLOUD, CLOUD_SHADE, coverage(0.5 - y, px)), coverage(k, px))
        c = mix(c, FACE, coverage(min(circle(x, y, 0.44, 0.425, 0.021), circle(x, y, 0.56, 0.425, 0.021)), px))
        c = mix(c, FACE, coverage(smile(x, y), px))
    return c


def draw(size, maskable):
    """RGBA rows of one icon."""
    px = 1.0 / size
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            u, v = (i + 0.5) * px, (j + 0.5) * px
            if maskable:
                # The whole square is the picture's background; its middle holds the picture.
                x, y = (u - 0.5) / MASKABLE_SCALE + 0.5, (v - 0.5) / MASKABLE_SCALE + 0.5
                c = picture(x, y, px / MASKABLE_SCALE)
                a = 1.0
            else:
                c = picture(u, v, px)
                a = coverage(rounded_box(u, v, 0.03, 0.03, 0.97, 0.97, 0.2), px)
            # Channels in steps of 8 keep the icon to a palette of 256 colours.
            row += bytes(min(255, round(ch / 8) * 8) for ch in c) + bytes([round(a * 255)])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    """An indexed PNG (at most 256 colours, as these icons have), else 8-bit RGBA; each row takes
    the filter that leaves the smallest differences."""
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    def paeth(a, b, c):
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        return a if pa <= pb and pa <= pc else b if pb <= pc else c
    colours = {}
    for row in rows:
        for i in range(0, len(row), 4):
            colours.setdefault(row[i:i + 4], len(colours))
    indexed = len(colours) <= 256
    if indexed:
        # Opaque colours last, so the transparency chunk can stop before them.
        order = sorted(colours, key=lambda c: c[3] == 255)
        colours = {c: i for i, c in enumerate(order)}
        rows = [bytes(colours[row[i:i + 4]] for i in range(0, len(row), 4)) for row in rows]
    step = 1 if indexed else 4
    data = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        if indexed:
            candidates = [row, bytes((row[i] - prev[i]) & 255 for i in range(len(row)))]
            kinds = [0, 2]
        else:
            left = bytes(step) + row[:-step]
            up_left = bytes(step) + prev[:-step]
            candidates = [
                row,
                bytes((row[i] - left[i]) & 255 for i in range(len(row))),
                bytes((row[i] - prev[i]) & 255 for i in range(len(row))),
                bytes((row[i] - paeth(left[i], prev[i], up_left[i])) & 255 for i in range(len(row))),
            ]
            kinds = [0, 1, 2, 4]
        cost = [sum(b if b < 128 else 256 - b for b in c) for c in candidates]
        best = cost.index(min(cost))
        data += bytes([kinds[best]]) + candidates[best]
        prev = row
    if indexed:
        header = struct.pack('>IIBBBBB', size, size, 8, 3, 0, 0, 0)
        extra = chunk(b'PLTE', b''.join(c[:3] for c in order))
        alpha = bytes(c[3] for c in order if c[3] != 255)
        if alpha:
            extra += chunk(b'tRNS', alpha)
    else:
        header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
        extra = b''
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + extra +
            chunk(b'IDAT', zlib.compress(bytes(data), 9)) + chunk(b'IEND', b''))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'packaging', 'icons')
    os.makedirs(out, exist_ok=True)
    for maskable, sizes in ((False, SIZES), (True, MASKABLE_SIZES)):
        for size in sizes:
            name = f'cloudacre-{"maskable-" if maskable else ""}{size}.png'
            body = png(size, draw(size, maskable))
            with open(os.path.join(out, name), 'wb') as f:
                f.write(body)
            print(f'{name} {len(body)} bytes')


if __name__ == '__main__':
    main()
