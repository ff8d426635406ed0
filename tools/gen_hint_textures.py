#!/usr/bin/env python3
"""Writes the flip-book frames of the tapping-hand hint under assets/textures/
(hint_tap_0..2.png): a pointing hand raised, pressing, and pressing with a wider ripple.
Pure Python: signed distances of a few round shapes, anti-aliased, as 8-bit RGBA PNGs.
Deterministic."""
import math
import os
import struct
import sys
import zlib

SIZE = 160
FILL = (250, 250, 252)
LINE = (32, 36, 51)
RIPPLE = (255, 255, 255)
TIP = (0.40, 0.20)  # the fingertip, where the tap lands (fractions of the image)


def png(path, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def round_box(px, py, cx, cy, hx, hy, r):
    qx, qy = abs(px - cx) - hx + r, abs(py - cy) - hy + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def hand(px, py):
    """Distance to the hand outline: index finger up, three folded fingers, thumb, cuff."""
    tx, ty = TIP
    d = capsule(px, py, tx, ty + 0.075, tx, ty + 0.40, 0.075)
    d = min(d, round_box(px, py, tx + 0.13, ty + 0.52, 0.17, 0.15, 0.08))
    for i, (x, y) in enumerate([(0.505, 0.47), (0.60, 0.485), (0.69, 0.505)]):
        d = min(d, capsule(px, py, x, y, x, y + 0.08, 0.056 - 0.004 * i))
    d = min(d, capsule(px, py, tx - 0.02, ty + 0.56, tx - 0.14, ty + 0.40, 0.06))
    d = min(d, round_box(px, py, tx + 0.13, ty + 0.71, 0.15, 0.06, 0.02))
    return d


def smooth(d, width):
    """Coverage of the inside (d < 0) with a soft edge `width` wide."""
    return max(0.0, min(1.0, 0.5 - d / width))


def frame(lift, tilt_deg, ripple):
    """lift: how far the hand stands off the tap point; ripple: None or (radius, strength)."""
    px_size = 1.0 / SIZE
    c, s = math.cos(math.radians(tilt_deg)), math.sin(math.radians(tilt_deg))
    tx, ty = TIP
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            x, y = (i + 0.5) * px_size, (j + 0.5) * px_size
            # Into the hand's own frame: turned about the fingertip, then lifted away.
            hx = tx + c * (x - tx) + s * (y - ty) - lift * 0.5
            hy = ty - s * (x - tx) + c * (y - ty) - lift
            d = hand(hx, hy)
            inner = smooth(d + 0.018, px_size * 1.5)   # the white fill inside the outline
            outer = smooth(d, px_size * 1.5)           # fill plus outline
            r, g, b, a = 0.0, 0.0, 0.0, 0.0
            if ripple:
                radius, strength = ripple
                ring = abs(math.hypot(x - tx, y - ty) - radius) - 0.012
                ra = smooth(ring, px_size * 1.5) * strength
                r, g, b, a = RIPPLE[0] * ra, RIPPLE[1] * ra, RIPPLE[2] * ra, ra
            # Outline over the ripple, fill over the outline (premultiplied "over").
            for col, cov in ((LINE, outer), (FILL, inner)):
                r, g, b = col[0] * cov + r * (1 - cov), col[1] * cov + g * (1 - cov), col[2] * cov + b * (1 - cov)
                a = cov + a * (1 - cov)
            if a > 0:
                r, g, b = r / a, g / a, b / a
            row += [int(round(r)), int(round(g)), int(round(b)), int(round(255 * a))]
        rows.append(row)
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "textures")
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "hint_tap_0.png"), frame(0.07, -18, None))
    png(os.path.join(out, "hint_tap_1.png"), frame(0.0, -18, (0.07, 0.9)))
    png(os.path.join(out, "hint_tap_2.png"), frame(0.0, -18, (0.13, 0.55)))


if __name__ == "__main__":
    main()
