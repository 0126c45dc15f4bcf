#!/usr/bin/env bash
# Starts the game five times in a row in a copy of its data folder on a real
# X server and closes it through its close button each time; the window's
# bounds in Vantor.Ini must come back unchanged at every restart.
#   restart_bounds.sh VANTOR DATA_DIR DISPLAY [wm]
# With "wm" an openbox is started on the display (it must not have one yet).
set -euo pipefail
vantor=$(realpath "$1")
data=$2
export DISPLAY=$3
wm=${4:-}
source "$(dirname "$0")/common.sh"
cd "$work/data"
# START_BOUNDS="L T W H" starts from a saved place and size of one's own.
if [ -n "${START_BOUNDS:-}" ]; then
  read -r l t w h <<< "$START_BOUNDS"
  printf '[Config]\nLeft=%s\nTop=%s\nWidth=%s\nHeight=%s\n' "$l" "$t" "$w" "$h" > Vantor.Ini
fi
[ "$wm" = wm ] && start_openbox

bounds() { grep -E '^(Left|Top|Width|Height)=' Vantor.Ini | tr '\n' ' '; }
run_once() {
  "$vantor" > "$work/run.log" 2>&1 &
  local pid=$!
  local id
  id=$(game_window) || { echo "no window appeared"; cat "$work/run.log"; return 1; }
  sleep 2 # let the window manager frame it and the game settle its place
  # The close button's message, as the window manager sends it; with no
  # window manager to send it, Escape on the title saves and ends. A busy
  # machine may need it said again.
  for _ in 1 2 3 4 5; do
    if [ "$wm" = wm ]; then wmctrl -i -c "$id"; else xdotool key --window "$id" Escape; fi
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.1; done
  done
  wait_end "$pid"
}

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
