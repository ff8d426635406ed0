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

# The red-light run from the game's own assets: the home screen, then a round in which the
# player stands still while the crowd walks ahead (green) and freezes or is shot (red).
# These are taken in a real X window under Xvfb when it is installed.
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
game 60 redlight_home.png
game 250 redlight_green_crowd.png --script "$root/tools/screenshots/redlight_stand.txt"
game 430 redlight_red_crowd.png --script "$root/tools/screenshots/redlight_stand.txt"
game 330 redlight_rain_blade.png --pref LEVEL_NUMBER=4 --script "$root/tools/screenshots/redlight_stand.txt"
# The simulated ad network in the window: the banner and an interstitial after a restart.
game 400 ads_interstitial.png --scene Loading --script "$root/tools/screenshots/restart_ad.txt"
# The glass bridge: the home screen, the countdown with the safe panels lit, a jump in the
# air, a panel shattering under the first bot, and the dance with confetti at the far end.
game 30 glass_home.png --scene Glass
game 150 glass_countdown.png --scene Glass --script "$root/tools/screenshots/glass_start.txt"
game 300 glass_jump.png --scene Glass --script "$root/tools/screenshots/glass_jump.txt"
game 384 glass_shatter.png --scene Glass --script "$root/tools/screenshots/glass_start.txt"
game 1760 glass_dance.png --scene Glass --autoplay
