#!/usr/bin/env python3
"""Writes an assets folder whose RedLight scene spawns N bots (default 455), for
measuring the desktop build with a full crowd in view:

  python3 tools/redlight_crowd_scene.py 455 /tmp/rl455
  fourtrials --assets /tmp/rl455 --scene RedLight --stats --frames 600 \
             --script tools/screenshots/redlight_stand.txt

Everything but the scene is linked from the game's own assets folder.
"""
import json
import os
import re
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
assets = os.path.join(root, "assets")
bots = int(sys.argv[1]) if len(sys.argv) > 1 else 455
out = sys.argv[2] if len(sys.argv) > 2 else "/tmp/rl%d" % bots

os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
for name in os.listdir(assets):
    if name == "scenes":
        continue
    link = os.path.join(out, name)
    if not os.path.lexists(link):
        os.symlink(os.path.join(assets, name), link)

with open(os.path.join(assets, "scenes", "RedLight.json")) as f:
    text = f.read()
# The scene files allow // comments; drop them (none sits inside a string here).
scene = json.loads(re.sub(r"^\s*//.*$|(?<=[,\[{\s])//[^\n\"]*$", "", text, flags=re.M))

spawns = []
for i in range(bots):
    sid = "crowd_sp%d" % i
    x = -14.5 + (i % 30)
    z = -0.8 - 0.9 * (i // 30)
    scene["objects"].append({"id": sid, "position": [0.5 if x == 0 else x, 0, z]})
    spawns.append({"ref": sid})
for o in scene["objects"]:
    if o.get("id") == "manager":
        o["components"][0]["AI_Spawn_POS"] = spawns

with open(os.path.join(out, "scenes", "RedLight.json"), "w") as f:
    json.dump(scene, f)
with open(os.path.join(out, "scenes", "build.json"), "w") as f:
    json.dump({"scenes": ["RedLight"]}, f)
print(out)
