#!/usr/bin/env python3
"""Tiles pictures of the same size into one contact sheet PNG, each shrunk by a whole factor.

    contact_sheet.py OUT.png COLUMNS SHRINK IN.png...

Reads and writes 8-bit RGB/RGBA PNGs (what the game's captures are) with the standard library
only, so that making the sheet needs nothing the build does not already have.
"""

import struct
import sys
import zlib

GAP = 4
BACKGROUND = (18, 20, 24)


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, header = 8, [], None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    # Down to RGB.
    if bpp == 4:
        rows = [bytearray(b for i, b in enumerate(r) if i % 4 != 3) for r in rows]
    return width, height, rows


def shrink(width, height, rows, factor):
    w, h = width // factor, height // factor
    out = []
    n = factor * factor
    for y in range(h):
        line = bytearray(w * 3)
        block = rows[y * factor : (y + 1) * factor]
        for x in range(w):
            for ch in range(3):
                total = 0
                for r in block:
                    base = x * factor * 3 + ch
                    total += sum(r[base + k * 3] for k in range(factor))
                line[x * 3 + ch] = total // n
        out.append(line)
    return w, h, out


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return (
            struct.pack(">I", len(body))
            + kind
            + body
            + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        )

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main(argv):
    if len(argv) < 5:
        raise SystemExit(__doc__)
    out, columns, factor, inputs = argv[1], int(argv[2]), int(argv[3]), argv[4:]
    tiles = [shrink(*read_png(p), factor) for p in inputs]
    tw, th = tiles[0][0], tiles[0][1]
    if any(t[0] != tw or t[1] != th for t in tiles):
        raise SystemExit("the pictures differ in size")
    rows_n = (len(tiles) + columns - 1) // columns
    width = columns * tw + (columns + 1) * GAP
    height = rows_n * th + (rows_n + 1) * GAP
    sheet = [bytearray(bytes(BACKGROUND) * width) for _ in range(height)]
    for k, (_, _, rows) in enumerate(tiles):
        x0 = GAP + (k % columns) * (tw + GAP)
        y0 = GAP + (k // columns) * (th + GAP)
        for y, r in enumerate(rows):
            sheet[y0 + y][x0 * 3 : (x0 + tw) * 3] = r
    write_png(out, width, height, sheet)


if __name__ == "__main__":
    main(sys.argv)
