#!/usr/bin/env bash
# Starts the game five times in a row in a copy of its data folder on a real
# X server and closes it through its close button each time; the window's
# bounds in Vantor.Ini must come back unchanged at every restart.
#   restart_bounds.sh VANTOR DATA_DIR DISPLAY [nowm|wm|openbox|icewm|xfwm4]
# With a window manager ("wm" is openbox) it is started on the display (it
# must not have one yet) and closes the window as its close button does.
set -euo pipefail
vantor=$(realpath "$1")
data=$2
export DISPLAY=$3
wm=${4:-nowm}
[ "$wm" = wm ] && wm=openbox
[ "$wm" = none ] && wm=nowm
source "$(dirname "$0")/common.sh"
cd "$work/data"
# START_BOUNDS="L T W H" starts from a saved place and size of one's own.
if [ -n "${START_BOUNDS:-}" ]; then
  read -r l t w h <<< "$START_BOUNDS"
  printf '[Config]\nLeft=%s\nTop=%s\nWidth=%s\nHeight=%s\n' "$l" "$t" "$w" "$h" > Vantor.Ini
fi
[ "$wm" = nowm ] || start_wm "$wm"

bounds() { grep -E '^(Left|Top|Width|Height)=' Vantor.Ini | tr '\n' ' '; }
run_once() {
  "$vantor" > "$work/run.log" 2>&1 &
  local pid=$!
  pids+=($pid)
  local id
  id=$(game_window) || { cat "$work/run.log"; return 1; }
  # The window must stand where the saved bounds say, framed by the window
  # manager, before it is closed; the first run has none saved yet.
  if grep -q '^Left=' Vantor.Ini 2> /dev/null; then
    geometry_placed "$id" "$(bounds | sed 's/[A-Za-z]*=//g')"
  elif [ "$wm" != nowm ]; then
    wait_for "the window manager to frame the window" framed "$id" > /dev/null
  fi
  # The close button's message, as the window manager sends it; with no
  # window manager to send it, Escape on the title saves and ends.
  if [ "$wm" != nowm ]; then wmctrl -i -c "$id"; else xdotool key --window "$id" Escape 2> /dev/null; fi
  wait_end "$pid"
}
framed() { local m; m=$(margins "$1"); echo "margins $m"; [ "$m" != "0 0 0 0" ]; }

first=""
[ -n "${START_BOUNDS:-}" ] && first=$(bounds) && echo "saved: $first"
run_once
[ -n "$first" ] || first=$(bounds)
echo "first run: $(bounds)"
status=0
[ "$(bounds)" = "$first" ] || status=1
for i in 2 3 4 5 6; do
  run_once
  now=$(bounds)
  echo "restart $((i - 1)): $now"
  [ "$now" = "$first" ] || status=1
done
[ $status -eq 0 ] && echo "bounds unchanged" || echo "bounds changed"
exit $status
