#!/usr/bin/env bash
# Under weston with XWayland, whose window manager announces no frame
# margins (_NET_FRAME_EXTENTS): full screen and back must neither shrink the
# window nor move its saved bounds. Runs weston headless in a mount and
# network namespace of its own, so its X display is private to the check.
#   xwayland_bounds.sh VANTOR DATA_DIR BUILD_DIR
set -euo pipefail
vantor=$(realpath "$1")
data=$(realpath "$2")
build=$(realpath "$3")
for tool in weston Xwayland unshare xdotool xwininfo xprop; do
  command -v "$tool" > /dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
unshare -m -n true 2> /dev/null || { echo "no namespaces here: skipped"; exit 77; }
work=$(mktemp -d "$build/xwayland.XXXXXX")
# Weston's socket folder: a short path, as a socket's name must be.
run=$(mktemp -d /tmp/vantor-weston.XXXXXX)
trap 'rm -rf "$work" "$run"' EXIT
cp -r "$data" "$work/data"
printf '[Config]\nLeft=150\nTop=78\nWidth=395\nHeight=332\n' > "$work/data/Vantor.Ini"
cat > "$work/inside.sh" << 'INSIDE'
set -euo pipefail
vantor=$1 work=$2 run=$3 common=$4
# Only the socket folder is made private: the game, its data and this
# check may live anywhere under /tmp themselves.
mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
data="" source "$common"
start_weston "$run" headless --xwayland
x_socket() { ls /tmp/.X11-unix/X*; }
wait_for "XWayland's socket" x_socket > /dev/null
display=$(ls /tmp/.X11-unix | head -1)
export DISPLAY=:${display#X}
cd "$2/data"
"$vantor" --record "$work/game.rec" > "$work/run.log" 2>&1 &
game=$!
pids+=($game)
id=$(game_window) || { cat "$work/run.log"; exit 1; }
size() { xwininfo -id "$id" | awk '/^ *Width/{w=$2} /^ *Height/{h=$2} END{print w "x" h}'; }
is_size() { local now; now=$(size); echo "$now"; [ "$now" = "$1" ]; }
recorded "$work/game.rec" "t 2" 0 # the title is up
xprop -id "$id" _NET_FRAME_EXTENTS | grep 'not found' > /dev/null ||
  echo "note: this window manager announces its frame margins"
first=$(size)
status=0
# Its keyboard reaches no window here: keys go to the window itself.
for round in 1 2 3; do
  xdotool key --window "$id" F11 2> /dev/null
  wait_for "full screen" is_size 1280x1024 > /dev/null || status=1
  xdotool key --window "$id" F11 2> /dev/null
  wait_for "the window back at $first" is_size "$first" > /dev/null ||
    { echo "FAIL: round $round: $(size), at first $first"; status=1; }
done
xdotool key --window "$id" Escape 2> /dev/null
wait_end $game
exit $status
INSIDE
status=0
unshare -m -n bash "$work/inside.sh" "$vantor" "$work" "$run" "$(dirname "$(realpath "$0")")/common.sh" ||
  status=$?
saved=$(grep -E '^(Left|Top|Width|Height)=' "$work/data/Vantor.Ini" | tr '\n' ' ')
echo "saved: $saved"
[ "$saved" = "Left=150 Top=78 Width=395 Height=332 " ] || { echo "FAIL: the saved bounds moved"; status=1; }
[ $status -eq 0 ] && echo "XWayland: the window keeps its size and its saved bounds"
exit $status
