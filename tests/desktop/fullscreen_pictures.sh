#!/usr/bin/env bash
# Takes a picture of the whole screen with the game in full screen in each
# scaling mode, on a real X server with openbox.
#   fullscreen_pictures.sh VANTOR DATA_DIR DISPLAY OUT_DIR [WxH of the screen]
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
for mode in fill aspect whole; do
  rm -f "$work/data/Vantor.Ini"
  printf '[Config]\nResolution=2\n[Linux]\nScaling=%s\nFullScreen=yes\n' "$mode" > "$work/data/Vantor.Ini"
  (cd "$work/data" && exec "$vantor") > "$work/run.log" 2>&1 &
  pid=$!
  sleep 4
  import -window root "$work/shot.png"
  # The picture has the game's 256 colours at most: an 8-bit PNG loses nothing.
  convert "$work/shot.png" -colors 256 "PNG8:$out/fullscreen-$mode-$screen.png"
  xdotool key Escape # the title's Escape saves and ends
  wait_end $pid
  echo "$out/fullscreen-$mode-$screen.png"
done
