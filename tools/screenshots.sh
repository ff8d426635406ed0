#!/bin/sh
# Regenerates docs/screenshots/ from the picture fixtures (tests/engine/render/data) with the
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
    --assets "$root/tests/engine/render/data" --prefs "$prefs/p.sqlite" \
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

# The tug of war: the home screen; the autoplayer holding the bar green; too many taps, so
# the bar overshoots the zone and turns red; no taps at all, so the green team is pulled
# into the gap one by one.
tug() {  # frames file [extra args]
  game "$@" --scene TugWar
}
tug 60 tugwar_home.png
tug 240 tugwar_green_bar.png --autoplay
tug 150 tugwar_red_bar.png --script "$root/tools/screenshots/tugwar_overtap.txt"
tug 556 tugwar_falling.png --script "$root/tools/screenshots/tugwar_start.txt"
# Cookie carving: the home screen, a cookie half carved by the autoplayer with pieces
# falling, and a wrong tap (the autoplayer's mistake): the guard's shot, the fail dialog.
game 60 cookie_home.png --scene Cookie
game 300 cookie_carving.png --scene Cookie --autoplay --seed 4
game 206 cookie_shot.png --scene Cookie --autoplay --autoplay-mistakes 1 --seed 1
game 300 cookie_fail.png --scene Cookie --autoplay --autoplay-mistakes 1 --seed 1
# The loading screen with its spinner turning while the bar fills.
game 44 loading_spinner.png --scene Loading
