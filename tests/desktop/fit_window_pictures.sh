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
Xvfb "$display" -screen 0 "${screen}x24" > "$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
start_openbox
mkdir -p "$out"
printf '[Config]\nResolution=3\nShowMap=yes\nTexture=yes\nSkyTexture=yes\n[Linux]\nResolution=window\nFullScreen=yes\n' \
  > "$work/data/Vantor.Ini"
(cd "$work/data" && exec "$vantor") > "$work/run.log" 2>&1 &
pid=$!
sleep 4
shot() { # the screen as an 8-bit PNG: the game's 256 colours lose nothing
  import -window root "$work/shot.png"
  convert "$work/shot.png" -colors 256 "PNG8:$out/$1-$screen.png"
  echo "$out/$1-$screen.png"
}
shot fit-window-title
xdotool key x
sleep 1
xdotool key Return
sleep 2
xdotool key x
sleep 2
# A quarter turn or so, to the landscape's open side.
xdotool keydown Left
sleep 1.6
xdotool keyup Left
sleep 1
shot fit-window
xdotool key Escape Escape Escape # the code entry, the title, and the title's Escape ends
wait_end $pid
