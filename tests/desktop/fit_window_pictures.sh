#!/usr/bin/env bash
# Takes a picture of the whole screen with the game in full screen and
# Settings > Resolution > Fit the window, on a real X server with openbox:
# the title, then play with the map shown.
#   fit_window_pictures.sh VANTOR DATA_DIR DISPLAY OUT_DIR [WxH of the screen]
# The display must be free: this starts its own Xvfb and openbox on it.
set -euo pipefail
vantor=$(realpath "$1")
data=$(realpath "$2")
display=$3
out=$(realpath "$4")
screen=${5:-1920x1080}
source "$(dirname "$0")/common.sh"
VANTOR_DISPLAYS=${display#:} start_xvfb "$screen"
start_wm openbox
mkdir -p "$out"
printf '[Config]\nResolution=3\nShowMap=yes\nTexture=yes\nSkyTexture=yes\n[Linux]\nResolution=window\nFullScreen=yes\n' \
  > "$work/data/Vantor.Ini"
rec=$work/game.rec
(cd "$work/data" && exec "$vantor" --record "$rec") > "$work/run.log" 2>&1 &
pid=$!
pids+=($pid)
id=$(game_window)
geometry_is "$id" "$(screen_geometry)" > /dev/null
# Drawn at that size: the title's timer has fired since.
recorded "$rec" "t 2" "$(count_lines "$rec" "t 2")"
shot() { # the screen as an 8-bit PNG: the game's 256 colours lose nothing
  import -window root "$work/shot.png"
  convert "$work/shot.png" -colors 256 "PNG8:$out/$1-$screen.png"
  echo "$out/$1-$screen.png"
}
shot fit-window-title
play_from_title "$rec"
# A quarter turn or so, to the landscape's open side: the player holds the
# key that long.
xdotool keydown Left
sleep 1.6
xdotool keyup Left
recorded "$rec" "v 37 0" 0
recorded "$rec" "t 0" "$(count_lines "$rec" "t 0")" # drawn since
shot fit-window
xdotool key Escape Escape Escape # the code entry, the title, and the title's Escape ends
wait_end $pid
