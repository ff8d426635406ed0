# Generator of assets/anim/clips/figure.json: poses sampled into keys (python3 tools/gen_figure_clips.py rewrites the clip files).
import json, math, os
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
S = math.sin; C = math.cos; TAU = 2 * math.pi
PARTS = ["Hips", "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/ArmL", "Hips/Torso/ArmR", "Hips/LegL", "Hips/LegR"]
REST = {"pos": (0, 0.95, 0), "Hips": (0, 0, 0), "Hips/Torso": (0, 0, 0), "Hips/Torso/Head": (0, 0, 0),
        "Hips/Torso/ArmL": (0, 0, -5), "Hips/Torso/ArmR": (0, 0, 5), "Hips/LegL": (0, 0, -2), "Hips/LegR": (0, 0, 2)}

def r(v, d): 
    x = round(v, d)
    return 0 if x == 0 else (int(x) if x == int(x) else x)

def sampled(name, length, wrap, n, pose):
    """pose(p) -> dict of part -> euler, 'pos' -> hips position; p in 0..1"""
    keys = {k: [] for k in ["pos"] + PARTS}
    for i in range(n + 1):
        p = i / n
        t = r(length * p, 4)
        full = dict(REST); full.update(pose(p))
        for k in keys:
            v = full[k]
            keys[k].append([t, [r(v[0], 3 if k == "pos" else 1), r(v[1], 3 if k == "pos" else 1), r(v[2], 3 if k == "pos" else 1)]])
    return make(name, length, wrap, keys)

def posed(name, length, wrap, frames):
    """frames: list of (time, dict overrides over REST)"""
    keys = {k: [] for k in ["pos"] + PARTS}
    for t, ov in frames:
        full = dict(REST); full.update(ov)
        for k in keys:
            v = full[k]
            d = 3 if k == "pos" else 1
            keys[k].append([t, [r(v[0], d), r(v[1], d), r(v[2], d)]])
    return make(name, length, wrap, keys)

def make(name, length, wrap, keys):
    tracks = [{"path": "Hips", "property": "localPosition", "keys": keys["pos"]}]
    for p in PARTS:
        tracks.append({"path": p, "property": "localEulerAngles", "keys": keys[p]})
    return {"name": name, "length": length, "wrap": wrap, "tracks": tracks}

def run(p):
    c, s = C(TAU * p), S(TAU * p)
    return {"pos": (0, 0.92 + 0.06 * s * s, 0), "Hips": (0, 8 * c, 0), "Hips/Torso": (12 + 2 * S(2 * TAU * p), -14 * c, 0),
            "Hips/Torso/Head": (-8, 6 * c, 0), "Hips/Torso/ArmL": (35 * c, 0, -8), "Hips/Torso/ArmR": (-35 * c, 0, 8),
            "Hips/LegL": (-40 * c, 0, -2), "Hips/LegR": (40 * c, 0, 2)}

def idle(p):
    s = S(TAU * p)
    return {"pos": (0, 0.95 - 0.004 * (1 - C(TAU * p)), 0), "Hips": (0, 0, 1.5 * s), "Hips/Torso": (2 + 1.5 * s, 0, -1.5 * s),
            "Hips/Torso/Head": (-1 + 2 * S(TAU * p + 0.5), 6 * S(TAU * p), 0),
            "Hips/Torso/ArmL": (1.5 * s, 0, -5 - 2 * s), "Hips/Torso/ArmR": (1.5 * s, 0, 5 + 2 * s),
            "Hips/LegL": (0, 0, -3), "Hips/LegR": (0, 0, 3)}

def win(p):
    hop = S(math.pi * p) ** 2
    wave = S(2 * TAU * p)
    return {"pos": (0, 0.95 + 0.14 * hop, 0), "Hips/Torso": (-8, 0, 0), "Hips/Torso/Head": (-15 + 5 * S(TAU * p), 0, 0),
            "Hips/Torso/ArmL": (0, 0, -155 + 15 * wave), "Hips/Torso/ArmR": (0, 0, 155 - 15 * wave),
            "Hips/LegL": (-15 * hop, 0, -4), "Hips/LegR": (-15 * hop, 0, 4)}

def dance(p):
    s, s2 = S(TAU * p), S(2 * TAU * p)
    return {"pos": (0.06 * s, 0.96 + 0.02 * C(2 * TAU * p), 0), "Hips": (0, 0, 6 * s), "Hips/Torso": (0, 15 * s, -10 * s),
            "Hips/Torso/Head": (0, 10 * s, -8 * s), "Hips/Torso/ArmL": (-60 - 30 * s2, 0, -20),
            "Hips/Torso/ArmR": (-60 + 30 * s2, 0, 20), "Hips/LegL": (-25 * max(0, s), 0, -4),
            "Hips/LegR": (-25 * max(0, -s), 0, 4)}

def pull(p):
    # Feet planted ahead, body leaning back, hands forward on the rope; a tug each cycle.
    tug = 0.5 - 0.5 * C(TAU * p)  # 0 -> 1 -> 0
    return {"pos": (0, 0.92, -0.2 - 0.06 * tug), "Hips": (-20 - 4 * tug, 0, 0), "Hips/Torso": (-10 - 8 * tug, 0, 0),
            "Hips/Torso/Head": (12 + 4 * tug, 0, 0), "Hips/Torso/ArmL": (-80 + 15 * tug, 0, 8),
            "Hips/Torso/ArmR": (-80 + 15 * tug, 0, -8), "Hips/LegL": (-8 + 3 * tug, 0, -3),
            "Hips/LegR": (6 + 3 * tug, 0, 3)}

def in_air(p):
    s = S(TAU * p)
    return {"pos": (0, 0.95, 0), "Hips/Torso": (5, 0, 0), "Hips/Torso/Head": (-5, 0, 0),
            "Hips/Torso/ArmL": (-10, 0, -60 - 8 * s), "Hips/Torso/ArmR": (-10, 0, 60 + 8 * s),
            "Hips/LegL": (-10 * s - 8, 0, -5), "Hips/LegR": (10 * s - 8, 0, 5)}

def flail1(p):
    s, c = S(TAU * p), C(TAU * p)
    return {"pos": (0, 0.95, 0), "Hips/Torso": (-15, 0, 5 * s), "Hips/Torso/Head": (-20, 0, 0),
            "Hips/Torso/ArmL": (-20 * c, 0, -150 + 25 * s), "Hips/Torso/ArmR": (20 * c, 0, 150 + 25 * s),
            "Hips/LegL": (-25 * s, 0, -10), "Hips/LegR": (25 * s, 0, 10)}

def flail2(p):
    s, c = S(TAU * p), C(TAU * p)
    return {"pos": (0, 0.95, 0), "Hips": (10, 0, 0), "Hips/Torso": (20 + 5 * s, 0, 0), "Hips/Torso/Head": (20, 0, 0),
            "Hips/Torso/ArmL": (-150 + 20 * s, 0, -20), "Hips/Torso/ArmR": (-150 - 20 * s, 0, 20),
            "Hips/LegL": (-30 * c - 15, 0, -5), "Hips/LegR": (30 * c - 15, 0, 5)}

clips = [
    sampled("Armature|idle_empty_6", 2.4, "loop", 8, idle),
    sampled("Armature|run_empty_5", 0.6, "loop", 8, run),
    sampled("Armature|win_6", 1.0, "loop", 8, win),
    sampled("Armature|dance", 1.6, "loop", 8, dance),
    sampled("Armature|pull", 1.2, "loop", 8, pull),
    sampled("Armature|in_air", 0.8, "loop", 8, in_air),
    sampled("Armature|fall_bridge_1", 0.6, "loop", 8, flail1),
    sampled("Armature|fall_bridge_2", 0.8, "loop", 8, flail2),
    posed("Armature|puddle_fall", 0.6, "once", [
        (0, {}),
        (0.2, {"pos": (0, 0.85, -0.15), "Hips": (-25, 0, 0), "Hips/Torso": (10, 0, 0), "Hips/Torso/Head": (15, 0, 0),
               "Hips/Torso/ArmL": (-40, 0, -20), "Hips/Torso/ArmR": (-40, 0, 20), "Hips/LegL": (-10, 0, -3), "Hips/LegR": (-10, 0, 3)}),
        (0.45, {"pos": (0, 0.35, -0.55), "Hips": (-70, 0, 0), "Hips/Torso": (-5, 0, 0), "Hips/Torso/Head": (-10, 0, 0),
                "Hips/Torso/ArmL": (-20, 0, -60), "Hips/Torso/ArmR": (-20, 0, 60), "Hips/LegL": (-15, 0, -5), "Hips/LegR": (-15, 0, 5)}),
        (0.6, {"pos": (0, 0.12, -0.8), "Hips": (-90, 0, 0), "Hips/Torso": (0, 0, 0), "Hips/Torso/Head": (5, 0, 0),
               "Hips/Torso/ArmL": (-5, 0, -70), "Hips/Torso/ArmR": (-5, 0, 70), "Hips/LegL": (0, 0, -8), "Hips/LegR": (0, 0, 8)}),
    ]),
    posed("Armature|push_fall", 0.7, "once", [
        (0, {}),
        (0.25, {"pos": (0, 0.8, 0.2), "Hips": (30, 0, 0), "Hips/Torso": (15, 0, 0), "Hips/Torso/Head": (-10, 0, 0),
                "Hips/Torso/ArmL": (-70, 0, -15), "Hips/Torso/ArmR": (-70, 0, 15), "Hips/LegL": (10, 0, -3), "Hips/LegR": (5, 0, 3)}),
        (0.5, {"pos": (0, 0.3, 0.6), "Hips": (75, 0, 0), "Hips/Torso": (5, 0, 0), "Hips/Torso/Head": (-20, 0, 0),
               "Hips/Torso/ArmL": (-120, 0, -30), "Hips/Torso/ArmR": (-120, 0, 30), "Hips/LegL": (5, 0, -5), "Hips/LegR": (5, 0, 5)}),
        (0.7, {"pos": (0, 0.12, 0.8), "Hips": (90, 0, 0), "Hips/Torso": (0, 0, 0), "Hips/Torso/Head": (-5, 20, 0),
               "Hips/Torso/ArmL": (-10, 0, -80), "Hips/Torso/ArmR": (-10, 0, 80), "Hips/LegL": (0, 0, -8), "Hips/LegR": (0, 0, 8)}),
    ]),
    posed("Armature|jump", 0.7, "once", [
        (0, {}),
        (0.15, {"pos": (0, 0.93, 0), "Hips/Torso": (25, 0, 0), "Hips/Torso/Head": (-15, 0, 0),
                "Hips/Torso/ArmL": (40, 0, -8), "Hips/Torso/ArmR": (40, 0, 8), "Hips/LegL": (-8, 0, -2), "Hips/LegR": (-8, 0, 2)}),
        (0.3, {"pos": (0, 1.0, 0), "Hips/Torso": (-5, 0, 0), "Hips/Torso/Head": (-5, 0, 0),
               "Hips/Torso/ArmL": (-160, 0, -10), "Hips/Torso/ArmR": (-160, 0, 10), "Hips/LegL": (15, 0, -2), "Hips/LegR": (15, 0, 2)}),
        (0.5, {"pos": (0, 1.0, 0), "Hips/Torso": (10, 0, 0), "Hips/Torso/Head": (-5, 0, 0),
               "Hips/Torso/ArmL": (-120, 0, -20), "Hips/Torso/ArmR": (-120, 0, 20), "Hips/LegL": (-35, 0, -4), "Hips/LegR": (-30, 0, 4)}),
        (0.7, {"pos": (0, 0.95, 0), "Hips/Torso": (5, 0, 0),
               "Hips/Torso/ArmL": (-60, 0, -30), "Hips/Torso/ArmR": (-60, 0, 30), "Hips/LegL": (-10, 0, -3), "Hips/LegR": (-10, 0, 3)}),
    ]),
    posed("Armature|fall_gap", 1.0, "once", [
        (0, {}),
        (0.25, {"Hips/Torso": (-15, 0, 0), "Hips/Torso/Head": (-20, 0, 0), "Hips/Torso/ArmL": (-20, 0, -140),
                "Hips/Torso/ArmR": (-20, 0, 140), "Hips/LegL": (-20, 0, -6), "Hips/LegR": (20, 0, 6)}),
        (0.5, {"Hips/Torso": (-18, 0, 0), "Hips/Torso/Head": (-25, 0, 0), "Hips/Torso/ArmL": (10, 0, -165),
               "Hips/Torso/ArmR": (10, 0, 165), "Hips/LegL": (20, 0, -8), "Hips/LegR": (-20, 0, 8)}),
        (0.75, {"Hips/Torso": (-15, 0, 0), "Hips/Torso/Head": (-20, 0, 0), "Hips/Torso/ArmL": (-20, 0, -140),
                "Hips/Torso/ArmR": (-20, 0, 140), "Hips/LegL": (-20, 0, -6), "Hips/LegR": (20, 0, 6)}),
        (1.0, {"Hips/Torso": (-20, 0, 0), "Hips/Torso/Head": (-25, 0, 0), "Hips/Torso/ArmL": (0, 0, -160),
               "Hips/Torso/ArmR": (0, 0, 160), "Hips/LegL": (-10, 0, -10), "Hips/LegR": (10, 0, 10)}),
    ]),
]

def dump(doc_comment, clips, path):
    out = [doc_comment, "{", '  "clips": [']
    for ci, c in enumerate(clips):
        out.append('    {"name": %s, "length": %s, "wrap": "%s", "tracks": [' % (json.dumps(c["name"]), json.dumps(c["length"]), c["wrap"]))
        for ti, t in enumerate(c["tracks"]):
            line = '      {"path": %s, "property": "%s", "keys": %s}' % (json.dumps(t["path"]), t["property"], json.dumps(t["keys"], separators=(", ", ": ")))
            out.append(line + ("," if ti + 1 < len(c["tracks"]) else ""))
        out.append("    ]}" + ("," if ci + 1 < len(clips) else ""))
    out += ["  ]", "}", ""]
    open(path, "w").write("\n".join(out))

dump("""// Clips of the humanoid figure (parts and sizes: docs/animation-format.md).
// Every clip keys the Hips position and the rotation of all seven parts, so a
// switch from any clip to any other leaves no part in the previous pose.
// Left is -X; a limb's positive X turn swings it backward, a torso's leans it forward.""",
     clips, ROOT + "/assets/anim/clips/figure.json")

blade = [{"name": "Blade|swipe", "length": 0.8, "wrap": "once", "tracks": [
    {"path": "Blade", "property": "localEulerAngles", "keys": [[0, [-80, 0, 0]], [0.35, [60, 0, 0]], [0.5, [50, 0, 0]], [0.8, [55, 0, 0]]]}]}]
dump("""// The tug-of-war blade: on a pivot object whose child "Blade" swings down
// through the rope about the pivot's X axis, then settles.""", blade, ROOT + "/assets/anim/clips/blade.json")
