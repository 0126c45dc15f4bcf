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
VANTOR_DISPLAYS=${display#:} start_xvfb "$screen"
start_wm openbox
mkdir -p "$out"
rec=$work/game.rec
for mode in fill aspect whole; do
  rm -f "$work/data/Vantor.Ini" "$rec"
  printf '[Config]\nResolution=2\n[Linux]\nScaling=%s\nFullScreen=yes\n' "$mode" > "$work/data/Vantor.Ini"
  (cd "$work/data" && exec "$vantor" --record "$rec") > "$work/run.log" 2>&1 &
  pid=$!
  pids+=($pid)
  id=$(game_window)
  geometry_is "$id" "$(screen_geometry)" > /dev/null
  recorded "$rec" "t 2" "$(count_lines "$rec" "t 2")" # drawn at that size
  import -window root "$work/shot.png"
  # The picture has the game's 256 colours at most: an 8-bit PNG loses nothing.
  convert "$work/shot.png" -colors 256 "PNG8:$out/fullscreen-$mode-$screen.png"
  xdotool key Escape # the title's Escape saves and ends
  wait_end $pid
  echo "$out/fullscreen-$mode-$screen.png"
done
