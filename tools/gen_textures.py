#!/usr/bin/env python3
"""Writes the small tiling surface textures under assets/textures/ (sand, grass, wood,
concrete) and the tug-of-war meter's bar sprites (bar_green, bar_red). Pure Python:
value noise written as 8-bit RGB PNGs. Deterministic."""
import math
import os
import random
import struct
import sys
import zlib

SIZE = 128


def png(path, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def noise(seed, cells):
    """Tiling value noise in 0..1 on a SIZE x SIZE grid with `cells` lattice cells a side."""
    rnd = random.Random(seed)
    lat = [[rnd.random() for _ in range(cells)] for _ in range(cells)]
    out = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            fx, fy = x * cells / SIZE, y * cells / SIZE
            ix, iy = int(fx), int(fy)
            tx, ty = fx - ix, fy - iy
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            a = lat[iy % cells][ix % cells]
            b = lat[iy % cells][(ix + 1) % cells]
            c = lat[(iy + 1) % cells][ix % cells]
            d = lat[(iy + 1) % cells][(ix + 1) % cells]
            row.append((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty)
        out.append(row)
    return out


def fbm(seed, octaves):
    layers = [noise(seed + i, 4 << i) for i in range(octaves)]
    return [[sum(l[y][x] / (2 ** i) for i, l in enumerate(layers)) / (2 - 2 ** (1 - octaves))
             for x in range(SIZE)] for y in range(SIZE)]


def clampb(v):
    return max(0, min(255, int(v)))


def tint(field, lo, hi, grain=0.0, seed=0):
    rnd = random.Random(seed)
    rows = []
    for y in range(SIZE):
        r = []
        for x in range(SIZE):
            t = field(x, y) + (rnd.random() - 0.5) * grain
            r += [clampb(255 * (lo[i] + (hi[i] - lo[i]) * t)) for i in range(3)]
        rows.append(r)
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "textures")
    os.makedirs(out, exist_ok=True)
    # The textures multiply the material colour, so they stay near white.
    n = fbm(1, 4)
    png(os.path.join(out, "sand.png"), tint(lambda x, y: n[y][x], (0.86, 0.84, 0.80), (1.0, 1.0, 1.0), 0.25, 1))
    g = fbm(7, 4)
    png(os.path.join(out, "grass.png"), tint(lambda x, y: g[y][x], (0.72, 0.80, 0.66), (1.0, 1.0, 0.92), 0.45, 2))
    w = noise(11, 8)
    def wood(x, y):
        v = math.sin((y + 6 * w[y][x]) * 2 * math.pi * 6 / SIZE)
        return 0.55 + 0.35 * v + 0.1 * w[(y * 3) % SIZE][x]
    png(os.path.join(out, "wood.png"), tint(wood, (0.70, 0.66, 0.62), (1.0, 1.0, 1.0), 0.12, 3))
    c = fbm(21, 3)
    png(os.path.join(out, "concrete.png"), tint(lambda x, y: c[y][x], (0.80, 0.80, 0.80), (1.0, 1.0, 1.0), 0.3, 4))

    # The meter's bar: a glossy band, light along the top, darker toward the bottom.
    def bar(top, bottom):
        rows = []
        for y in range(SIZE):
            t = y / (SIZE - 1)
            gloss = 0.35 * max(0.0, 1 - abs(t - 0.22) / 0.16)
            rows.append([clampb(255 * min(1.0, top[i] + (bottom[i] - top[i]) * t + gloss))
                         for x in range(SIZE) for i in range(3)])
        return rows
    png(os.path.join(out, "bar_green.png"), bar((0.45, 0.95, 0.5), (0.05, 0.55, 0.2)))
    png(os.path.join(out, "bar_red.png"), bar((1.0, 0.45, 0.4), (0.65, 0.06, 0.06)))


if __name__ == "__main__":
    main()
