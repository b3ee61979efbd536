#!/usr/bin/env python3
# The window test's look at its screenshots, with nothing but Python's own library (8-bit RGB or
# RGBA PNGs, as the game writes them).
#   pictures.py stats FILE    "width height colours share-of-the-most-common-colour" (every second
#                             pixel of every second row; "0 0 0 0 REASON" when FILE is no such PNG)
#   pictures.py share FILE X0 Y0 X1 Y1 white|sheet
#                             the percentage of the box's pixels (fractions of the picture, from the
#                             top left) that are white, or the light sheet of a panel; 0 when FILE
#                             cannot be read
import struct
import sys
import zlib
from collections import Counter


def read(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat = 8, b''
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    if depth != 8 or ctype not in (2, 6):
        raise ValueError('unexpected PNG format')
    bpp = 4 if ctype == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line)); prev = line
    return w, h, bpp, rows


def stats(path):
    try:
        w, h, bpp, rows = read(path)
    except Exception as e:
        return f"0 0 0 0 {e}"
    counts = Counter()
    for y in range(0, h, 2):
        r = rows[y]
        for x in range(0, w, 2):
            counts[r[x * bpp:x * bpp + 3]] += 1
    top = counts.most_common(1)[0][1] * 100 // max(1, sum(counts.values()))
    return f"{w} {h} {len(counts)} {top}"


KINDS = {
    'white': lambda r, g, b: r > 230 and g > 230 and b > 230,
    'sheet': lambda r, g, b: abs(r - 237) < 12 and abs(g - 245) < 12 and b > 240,
}


def share(path, x0, y0, x1, y1, test):
    try:
        w, h, bpp, rows = read(path)
    except Exception:
        return 0
    hits = total = 0
    for y in range(int(y0 * h), int(y1 * h)):
        for x in range(int(x0 * w), int(x1 * w)):
            px = rows[y][x * bpp:x * bpp + 3]
            total += 1
            hits += 1 if test(*px) else 0
    return hits * 100 // max(1, total)


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'stats':
        print(stats(sys.argv[2]))
    elif len(sys.argv) == 8 and sys.argv[1] == 'share' and sys.argv[7] in KINDS:
        box = [float(v) for v in sys.argv[3:7]]
        print(share(sys.argv[2], *box, KINDS[sys.argv[7]]))
    else:
        sys.exit('usage: pictures.py stats FILE | share FILE X0 Y0 X1 Y1 white|sheet')
