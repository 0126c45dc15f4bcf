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
vantor=$1 work=$2 run=$3
# Only the socket folder is made private: the game, its data and this
# check may live anywhere under /tmp themselves.
mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
chmod 700 "$run"
export XDG_RUNTIME_DIR=$run SDL_AUDIODRIVER=dummy
weston --backend=headless-backend.so --xwayland --width=1280 --height=1024 --use-pixman \
  --socket=vantor > "$work/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2> /dev/null || true' EXIT
for _ in $(seq 100); do ls /tmp/.X11-unix/X* > /dev/null 2>&1 && break; sleep 0.1; done
display=$(ls /tmp/.X11-unix | head -1)
export DISPLAY=:${display#X}
cd "$work/data"
"$vantor" > "$work/run.log" 2>&1 &
game=$!
id=""
for _ in $(seq 100); do
  id=$(xdotool search --onlyvisible --name '^Vantor v1\.09$' 2> /dev/null | head -1 || true)
  [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "no window"; cat "$work/run.log"; exit 1; }
size() { xwininfo -id "$id" | awk '/^ *Width/{w=$2} /^ *Height/{h=$2} END{print w "x" h}'; }
sleep 1.5
xprop -id "$id" _NET_FRAME_EXTENTS | grep -q 'not found' ||
  echo "note: this window manager announces its frame margins"
first=$(size)
status=0
# Its keyboard reaches no window here: keys go to the window itself.
for round in 1 2 3; do
  xdotool key --window "$id" F11
  sleep 1.2
  xdotool key --window "$id" F11
  sleep 1.5
  now=$(size)
  [ "$now" = "$first" ] || { echo "FAIL: round $round: $now, at first $first"; status=1; }
done
xdotool key --window "$id" Escape
for _ in $(seq 100); do kill -0 $game 2> /dev/null || break; sleep 0.1; done
kill $game 2> /dev/null || true
exit $status
INSIDE
status=0
unshare -m -n bash "$work/inside.sh" "$vantor" "$work" "$run" || status=$?
saved=$(grep -E '^(Left|Top|Width|Height)=' "$work/data/Vantor.Ini" | tr '\n' ' ')
echo "saved: $saved"
[ "$saved" = "Left=150 Top=78 Width=395 Height=332 " ] || { echo "FAIL: the saved bounds moved"; status=1; }
[ $status -eq 0 ] && echo "XWayland: the window keeps its size and its saved bounds"
exit $status
