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

# The red-light run from the game's own assets, in a real X window under Xvfb when it is
# installed (frames step 1/60 s each, so a frame number is a moment of the round).
game() {  # frames file [extra args]
  f=$1; n=$2; shift 2
  rm -f "$prefs/g.sqlite"
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null "$app" \
      --prefs "$prefs/g.sqlite" --scene RedLight --frames "$f" --screenshot "$out/$n" "$@" 2>&1
  else
    SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$app" \
      --prefs "$prefs/g.sqlite" --scene RedLight --frames "$f" --screenshot "$out/$n" "$@" 2>&1
  fi | grep -E "wrote|error|cannot" || true
}
scripts=$root/tools/screenshots
game 60 redlight_home.png
# Just started, standing: the crowd sets off toward the finish arch, the hint names the keys.
game 90 redlight_start.png --script "$scripts/redlight_stand.txt"
# Green: the song bar under the label has run down most of the way.
game 250 redlight_green_bar.png --script "$scripts/redlight_stand.txt"
# Red: the doll faces the field, the laser is on a runner shot for moving.
game 400 redlight_red.png --script "$scripts/redlight_stand.txt"
# Running through the first red light: the camera pulls back over the body.
game 450 redlight_shot.png --script "$scripts/redlight_hold_red.txt"
# Standing behind the start line until the clock runs out (40 s): the reason on the dialog.
game 2580 redlight_timeout.png --script "$scripts/redlight_stand.txt"
# The built-in player wins level 1: the runner turns to the camera under the doll, confetti.
game 1230 redlight_win.png --autoplay
# Level 5: rain under an overcast sky, and the blade.
game 400 redlight_rain_blade.png --pref LEVEL_NUMBER=4 --script "$scripts/redlight_stand.txt"
# Level 4: run up to the blade's lane and look at the saw.
game 640 redlight_saw.png --pref LEVEL_NUMBER=3 --script "$scripts/redlight_to_blade.txt"
# The simulated ad network in the window: the banner and an interstitial after a restart.
game 400 ads_interstitial.png --scene Loading --script "$scripts/restart_ad.txt"
