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
game 150 redlight_home.png
# A home screen's corner: share and more games beside the sound and music switches.
game 150 home_buttons.png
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
game 400 redlight_rain_blade.png --pref LEVEL_NUMBER=4 --pref _DISPLAY_LEVEL_NUMBER=4 --script "$scripts/redlight_stand.txt"
# Level 4: run up to the blade's lane and look at the saw.
game 640 redlight_saw.png --pref LEVEL_NUMBER=3 --pref _DISPLAY_LEVEL_NUMBER=3 --script "$scripts/redlight_to_blade.txt"
# The simulated ad network in the window: the banner and an interstitial after a restart.
game 400 ads_interstitial.png --scene Loading --script "$root/tools/screenshots/restart_ad.txt"
# "Skip level (watch a video)" with no video to show (the network fills nothing here).
(FOURTRIALS_ADS_SIMULATED_FILLRATE=0 && export FOURTRIALS_ADS_SIMULATED_FILLRATE &&
  game 700 redlight_skip_no_video.png --script "$scripts/redlight_skip_no_video.txt")

# The tug of war: the home screen; the autoplayer holding the bar green; too many taps, so
# the bar overshoots the zone and turns red; no taps at all, so the green team is pulled
# into the gap one by one, the camera leaning over it; the autoplayer's win, a red member
# going down into the pit.
tug() {  # frames file [extra args]
  game "$@" --scene TugWar
}
tug 60 tugwar_home.png
# The level-complete dialog carries the same corner buttons, clear of the banner.
tug 735 tugwar_complete.png --autoplay
tug 240 tugwar_green_bar.png --autoplay
tug 150 tugwar_red_bar.png --script "$root/tools/screenshots/tugwar_overtap.txt"
tug 622 tugwar_falling.png --script "$root/tools/screenshots/tugwar_start.txt"
tug 640 tugwar_win.png --autoplay
# Cookie carving: the home screen, a cookie half carved by the autoplayer with pieces
# falling (the banner below it), the win (the shape lifted among confetti), and a wrong
# tap by script: the camera out by the guard, the shot's flash, the fail dialog.
game 60 cookie_home.png --scene Cookie
game 300 cookie_carving.png --scene Cookie --autoplay --seed 4
game 545 cookie_win.png --scene Cookie --autoplay --seed 4
game 322 cookie_shot.png --scene Cookie --script "$scripts/cookie_wrong_tap.txt"
game 420 cookie_fail.png --scene Cookie --script "$scripts/cookie_wrong_tap.txt"
# The loading screen with its spinner turning while the bar fills.
game 44 loading_spinner.png --scene Loading
# The glass bridge: the home screen, the countdown seen from above with the safe panels
# lit, a jump in the air, a panel shattering under the first bot, and the dance with
# confetti at the far end.
game 30 glass_home.png --scene Glass
game 150 glass_countdown.png --scene Glass --script "$root/tools/screenshots/glass_start.txt"
game 300 glass_jump.png --scene Glass --script "$root/tools/screenshots/glass_jump.txt"
game 384 glass_shatter.png --scene Glass --script "$root/tools/screenshots/glass_start.txt"
game 1760 glass_dance.png --scene Glass --autoplay
# Onto the fragile panel: the camera looks down through the hole at the fall; the reason.
game 480 glass_fall.png --scene Glass --script "$root/tools/screenshots/glass_fall.txt"
game 600 glass_fail.png --scene Glass --script "$root/tools/screenshots/glass_fall.txt"
