#!/usr/bin/env bash
# On a real X server, with or without openbox: a menu opened by Alt+G, by
# F10 or by a click and closed by Escape, then "h": the game must get the
# key (the title leaves for the code entry), and the menus still open. The
# game records the events it handles, so the recording says who got the key.
#   keys_after_menu.sh VANTOR DATA_DIR DISPLAY [wm]
set -euo pipefail
vantor=$(realpath "$1")
data=$2
export DISPLAY=$3 SDL_AUDIODRIVER=dummy
wm=${4:-}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$data" "$work/data"
cd "$work/data"
if [ "$wm" = wm ]; then
  openbox --sm-disable > "$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do wmctrl -m > /dev/null 2>&1 && break; sleep 0.1; done
fi
status=0
for opening in alt+g F10 click; do
  rm -f Vantor.Ini
  "$vantor" --record "$work/game.rec" > "$work/run.log" 2>&1 &
  pid=$!
  pids+=($pid)
  id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name '^Vantor v1\.09$' 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window"; cat "$work/run.log"; exit 1; }
  sleep 1.5
  xdotool windowactivate --sync "$id" 2> /dev/null || xdotool windowfocus --sync "$id"
  if [ "$opening" = click ]; then
    xdotool mousemove --window "$id" 20 10 click 1 # "&Game" on the menu bar
  else
    xdotool key "$opening"
  fi
  sleep 0.5
  xdotool key Escape
  sleep 0.5
  xdotool key h # on the title any key starts the code entry
  sleep 0.5
  xdotool key Escape # the code entry's number stage: back to the title
  sleep 0.5
  xdotool key Escape # the title: save and end
  cp "$work/game.rec" "$work/last.rec" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  if grep -q '^k 104$' "$work/game.rec" 2>/dev/null || grep -qE '(^| )k 104( |$)' "$work/game.rec"; then
    echo "$opening, Escape, h: the game got the key"
  else
    echo "$opening, Escape, h: the key never reached the game"
    status=1
  fi
done
exit $status
