#!/bin/sh
# Regenerates docs/screenshots/ from the picture fixtures (tests/render/data) with the
# desktop player. Needs no display: SDL's offscreen driver gives a GL context on Mesa.
#   tools/screenshots.sh [build-dir]        (default: build/render)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/render}
app=$build/app/fourtrials
out=$root/docs/screenshots
[ -x "$app" ] || { echo "screenshots: no $app (build with -DFT_BUILD_DESKTOP=ON)" >&2; exit 2; }
mkdir -p "$out"
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
shot() {  # scene frames file
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} ALSOFT_DRIVERS=null "$app" \
    --assets "$root/tests/render/data" --prefs "$prefs/p.sqlite" \
    --scene "$1" --frames "$2" --screenshot "$out/$3" 2>&1 | grep -E "wrote|error|cannot" || true
}
shot Showcase 100 showcase.png
shot Crowd 60 crowd.png
shot Smoke 3 smoke.png
