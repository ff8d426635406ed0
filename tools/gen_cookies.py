#!/usr/bin/env python3
"""Writes assets/prefabs/cookie_shapes.json: the four carving cookies.

Each cookie is a thin disc (radius 1, thickness 0.06 in its own units) with a shape
pressed into its middle (circle, triangle, star, umbrella). The shape is the piece
tagged "Cookie"; it is made of convex parts (one collider and one drawn prism each).
The rest of the disc is cut into irregular convex pieces: cells around seeds on two
jittered rings, clipped to the disc, with the shape cut out of them. A thin seam
separates every piece from its neighbours and from the shape.

Run from the repository root:  python3 tools/gen_cookies.py
The output is fixed by the seeds below, so a run gives the same file.
"""
import json
import math
import random

R = 1.0          # disc radius
THICK = 0.06     # disc thickness
SEAM = 0.014     # gap between neighbouring pieces
MIN_AREA = 0.006  # no piece smaller than this (a player must be able to hit it)
DROP_AREA = 0.0015  # slivers below this are left out (too small to see)


def area(poly):
    a = 0.0
    for i in range(len(poly)):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % len(poly)]
        a += x0 * y1 - x1 * y0
    return a / 2


def ccw(poly):
    return poly if area(poly) > 0 else poly[::-1]


def clip(poly, a, b, c):
    """Keeps the part of poly where a*x + b*y <= c."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        fp = a * p[0] + b * p[1] - c
        fq = a * q[0] + b * q[1] - c
        if fp <= 0:
            out.append(p)
        if (fp < 0 < fq) or (fq < 0 < fp):
            t = fp / (fp - fq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def edges(poly):
    """Outward half-planes (a, b, c) of a counter-clockwise convex polygon: inside a x + b y <= c."""
    hp = []
    for i in range(len(poly)):
        p, q = poly[i], poly[(i + 1) % len(poly)]
        dx, dy = q[0] - p[0], q[1] - p[1]
        l = math.hypot(dx, dy)
        a, b = dy / l, -dx / l
        hp.append((a, b, a * p[0] + b * p[1]))
    return hp


def offset(poly, d):
    """Convex polygon grown by d (shrunk when d < 0), edges moved parallel."""
    big = [(-5, -5), (5, -5), (5, 5), (-5, 5)]
    for a, b, c in edges(poly):
        big = clip(big, a, b, c + d)
    return big


def hull(points):
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts

    def half(seq):
        h = []
        for p in seq:
            while len(h) >= 2 and ((h[-1][0] - h[-2][0]) * (p[1] - h[-2][1]) -
                                   (h[-1][1] - h[-2][1]) * (p[0] - h[-2][0])) <= 0:
                h.pop()
            h.append(p)
        return h
    lower, upper = half(pts), half(pts[::-1])
    return lower[:-1] + upper[:-1]


def overlaps(piece, part):
    rest = piece
    for a, b, c in edges(part):
        rest = clip(rest, a, b, c)
        if len(rest) < 3:
            return False
    return area(rest) > 1e-9


def merge(bits):
    """Joins pieces whose union is itself convex."""
    bits = [ccw(b) for b in bits]
    joined = True
    while joined:
        joined = False
        for i in range(len(bits)):
            for j in range(i + 1, len(bits)):
                h = hull(bits[i] + bits[j])
                if abs(area(h) - area(bits[i]) - area(bits[j])) < 1e-7:
                    bits[i] = h
                    del bits[j]
                    joined = True
                    break
            if joined:
                break
    return bits


def subtract(piece, part):
    """Convex pieces covering piece minus the convex part, cut along the rays from the
    part's middle through its corners (so a piece hugs whole edges of the part)."""
    if not overlaps(piece, part):
        return [piece]
    cx = sum(x for x, _ in part) / len(part)
    cy = sum(y for _, y in part) / len(part)
    out = []
    for i, (ea, eb, ec) in enumerate(edges(part)):
        p, q = part[i], part[(i + 1) % len(part)]
        bit = piece
        # left of the ray through p, right of the ray through q: the edge's wedge
        dx, dy = p[0] - cx, p[1] - cy
        bit = clip(bit, dy, -dx, dy * cx - dx * cy)
        dx, dy = q[0] - cx, q[1] - cy
        bit = clip(bit, -dy, dx, -(dy * cx - dx * cy))
        bit = clip(bit, -ea, -eb, -ec)  # beyond the edge
        if len(bit) >= 3 and area(bit) > 1e-9:
            out.append(bit)
    return out


def disc(r, n=48, start=0.0):
    return [(r * math.cos(start + 2 * math.pi * i / n), r * math.sin(start + 2 * math.pi * i / n))
            for i in range(n)]


def regular(r, n, start):
    return disc(r, n, start)


# ---- the shapes, as convex parts in the disc's x (across) and z (up the screen)
def circle_parts():
    return [regular(0.42, 14, 0)]


def triangle_parts():
    return [regular(0.55, 3, math.pi / 2)]


def star_parts():
    tips, notches = [], []
    for i in range(5):
        a = math.pi / 2 + 2 * math.pi * i / 5
        tips.append((0.6 * math.cos(a), 0.6 * math.sin(a)))
        b = a + math.pi / 5
        notches.append((0.25 * math.cos(b), 0.25 * math.sin(b)))
    parts = [ccw(notches)]
    for i in range(5):
        parts.append(ccw([tips[i], notches[i - 1], notches[i]]))
    return parts


def umbrella_parts():
    canopy = [(0.5 * math.cos(math.pi * i / 12), 0.08 + 0.5 * math.sin(math.pi * i / 12)) for i in range(13)]
    shaft = [(-0.04, -0.5), (0.04, -0.5), (0.04, 0.09), (-0.04, 0.09)]
    hook = [(-0.24, -0.5), (-0.04, -0.5), (-0.04, -0.43), (-0.24, -0.43)]
    tip = [(-0.24, -0.5), (-0.17, -0.5), (-0.17, -0.32), (-0.24, -0.32)]
    return [ccw(canopy), ccw(shaft), ccw(hook), ccw(tip)]


def voronoi_cells(seeds, boundary):
    cells = []
    for i, s in enumerate(seeds):
        cell = boundary
        for j, t in enumerate(seeds):
            if i == j:
                continue
            # closer to s than to t: (t - s) . x <= (|t|^2 - |s|^2) / 2
            a, b = t[0] - s[0], t[1] - s[1]
            c = (t[0] ** 2 + t[1] ** 2 - s[0] ** 2 - s[1] ** 2) / 2
            cell = clip(cell, a, b, c)
            if len(cell) < 3:
                break
        if len(cell) >= 3:
            cells.append(cell)
    return cells


def carve(parts, rings, seed):
    rnd = random.Random(seed)
    seeds = []
    for ring in rings:
        radius, count = ring[0], ring[1]
        step = 2 * math.pi / count
        if len(ring) > 2:
            # A ring set to the shape's corners: its cells meet on the rays through them,
            # so each cell's share of the outline is whole edges (no slivers).
            for k in range(count):
                a = ring[2] + k * step
                seeds.append((radius * math.cos(a), radius * math.sin(a)))
            continue
        start = rnd.uniform(0, step)
        for k in range(count):
            a = start + k * step + rnd.uniform(-0.3, 0.3) * step
            r = radius + rnd.uniform(-0.06, 0.06)
            seeds.append((r * math.cos(a), r * math.sin(a)))
    cells = voronoi_cells(seeds, disc(R))
    grown = [offset(p, SEAM / 2) for p in parts]
    pieces = []
    for cell in cells:
        bits = [cell]
        for g in grown:
            nxt = []
            for b in bits:
                nxt.extend(subtract(b, g))
            bits = nxt
        for b in merge(bits):
            inset = offset(ccw(b), -SEAM / 2)
            if len(inset) >= 3 and area(inset) >= DROP_AREA:
                pieces.append(inset)
    return pieces


def acceptable(pieces, lo, hi):
    return lo <= len(pieces) <= hi and all(area(p) >= MIN_AREA for p in pieces)


def tidy(poly):
    """Drops corners closer than 1e-4 to the previous one."""
    out = []
    for p in poly:
        if not out or math.hypot(p[0] - out[-1][0], p[1] - out[-1][1]) > 1e-4:
            out.append(p)
    if len(out) > 3 and math.hypot(out[0][0] - out[-1][0], out[0][1] - out[-1][1]) <= 1e-4:
        out.pop()
    return out


def r4(v):
    return round(v, 4)


def prism_components(outline, material):
    pts = [[r4(x), r4(z)] for x, z in outline]
    return [{"type": "PrismMesh", "outline": pts, "thickness": THICK},
            {"type": "MeshRenderer", "shape": "prism", "materials": [material]}]


def collider(outline):
    h = THICK / 2
    pts = [[r4(x), h, r4(z)] for x, z in outline] + [[r4(x), -h, r4(z)] for x, z in outline]
    return {"type": "MeshCollider", "convex": True, "points": pts}


def cookie(prefix, name, parts, pieces):
    objs = [{"id": name, "name": name}]
    shape_id = prefix + "_shape"
    objs.append({"id": shape_id, "name": "Shape", "parent": name, "tag": "Cookie",
                 "components": [collider(p) for p in parts] + [{"type": "Cookie_Break"}]})
    for k, p in enumerate(parts):
        objs.append({"id": "%s_shape%d" % (prefix, k), "name": "Part%d" % k, "parent": shape_id,
                     "components": prism_components(p, "CookieMark")})
    pieces_id = prefix + "_pieces"
    objs.append({"id": pieces_id, "name": "Pieces", "parent": name,
                 "components": [{"type": "Count_Child_Object"}]})
    for k, p in enumerate(pieces):
        cx = sum(x for x, _ in p) / len(p)
        cz = sum(z for _, z in p) / len(p)
        local = tidy([(x - cx, z - cz) for x, z in p])
        objs.append({"id": "%s_p%d" % (prefix, k), "name": "Piece%d" % k, "parent": pieces_id,
                     "position": [r4(cx), 0, r4(cz)],
                     "components": prism_components(local, "Cookie") + [collider(local), {"type": "Cookie_Break"}]})
    return objs


def compactness(poly):
    """Area over squared perimeter: 1/16 for a square, near 0 for a sliver."""
    per = sum(math.hypot(poly[i][0] - poly[i - 1][0], poly[i][1] - poly[i - 1][1])
              for i in range(len(poly)))
    return area(poly) / per ** 2


def build(parts, rings, lo, hi, seed, attempts=400):
    """The acceptable carving whose thinnest piece is the least thin."""
    best, best_score = None, -1
    for attempt in range(attempts):
        pieces = carve(parts, rings, seed + attempt)
        if not acceptable(pieces, lo, hi):
            continue
        score = min(compactness(p) for p in pieces)
        if score > best_score:
            best, best_score = pieces, score
    if best is None:
        raise SystemExit("no acceptable carving for seed %d" % seed)
    return best


COOKIES = [
    ("cc", "CookieCircle", circle_parts(), [(0.62, 7, 2 * math.pi / 14), (0.88, 9)], 12, 26, 101),
    ("ct", "CookieTriangle", triangle_parts(), [(0.58, 6), (0.86, 10)], 15, 22, 202),
    ("cs", "CookieStar", star_parts(), [(0.55, 7), (0.85, 11)], 18, 26, 303),
    ("cu", "CookieUmbrella", umbrella_parts(), [(0.6, 6), (0.87, 11)], 22, 30, 404),
]


def line(o):
    return json.dumps(o, separators=(", ", ": "))


def main():
    out = ["// The four carving cookies, written by tools/gen_cookies.py (do not edit by hand).",
           "// Each: \"Shape\" (tag \"Cookie\", its convex parts drawn by the children) and",
           "// \"Pieces\" (Count_Child_Object), whose children are the breakable pieces.",
           "{", "  \"prefabs\": ["]
    rows = []
    for prefix, name, parts, rings, lo, hi, seed in COOKIES:
        pieces = build(parts, rings, lo, hi, seed)
        print("%s: %d pieces" % (name, len(pieces)))
        for o in cookie(prefix, name, parts, pieces):
            rows.append("    " + line(o))
    out.append(",\n".join(rows))
    out += ["  ]", "}"]
    with open("assets/prefabs/cookie_shapes.json", "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
