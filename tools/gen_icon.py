#!/usr/bin/env python3
"""Writes the game's icon, assets/icons/fourtrials.png: four rounded tiles, one colour per
trial (field green, glass blue, cookie tan, rope red), on a dark disc. Pure Python RGBA
PNG, anti-aliased by supersampling. Deterministic."""
import os
import struct
import sys
import zlib

SIZE = 128
SS = 4  # samples per pixel side

TILES = [  # (x0, y0) of each tile in 0..1 units, colour
    ((0.20, 0.20), (84, 178, 84)),
    ((0.52, 0.20), (90, 170, 225)),
    ((0.20, 0.52), (222, 170, 104)),
    ((0.52, 0.52), (214, 70, 70)),
]
TILE = 0.28
RADIUS = 0.06


def inside_rounded(x, y, x0, y0, w, r):
    cx = min(max(x, x0 + r), x0 + w - r)
    cy = min(max(y, y0 + r), y0 + w - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def sample(x, y):
    for (x0, y0), c in TILES:
        if inside_rounded(x, y, x0, y0, TILE, RADIUS):
            return c + (255,)
    if (x - 0.5) ** 2 + (y - 0.5) ** 2 <= 0.47 ** 2:
        return (34, 30, 44, 255)
    return (0, 0, 0, 0)


def png(path, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = os.path.join(root, "assets", "icons", "fourtrials.png")
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    s = sample((px + (sx + 0.5) / SS) / SIZE, (py + (sy + 0.5) / SS) / SIZE)
                    a = s[3]
                    for i in range(3):
                        acc[i] += s[i] * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if acc[3]:
                row += [round(acc[i] / acc[3]) for i in range(3)] + [round(alpha)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    png(out, rows)
    print("wrote", out)


if __name__ == "__main__":
    sys.exit(main())
