#!/usr/bin/env bash
# On a real X server, with or without openbox: a menu opened by Alt+G, by
# F10 or by a click and closed by Escape, then "h": the game must get the
# key (the title leaves for the code entry), and the menus still open. The
# game records the events it handles, so the recording says who got the key.
#   keys_after_menu.sh VANTOR DATA_DIR DISPLAY [wm]
set -euo pipefail
vantor=$(realpath "$1")
data=$2
export DISPLAY=$3
wm=${4:-}
source "$(dirname "$0")/common.sh"
cd "$work/data"
[ "$wm" = wm ] && start_openbox
status=0
for opening in alt+g F10 click; do
  rm -f Vantor.Ini "$work/game.rec"
  "$vantor" --record "$work/game.rec" > "$work/run.log" 2>&1 &
  pid=$!
  pids+=($pid)
  id=$(game_window) || { cat "$work/run.log"; exit 1; }
  xdotool windowactivate --sync "$id" 2> /dev/null || xdotool windowfocus --sync "$id"
  # The title's timer runs: the game is up and takes its keys.
  recorded "$work/game.rec" "t 2" 0
  if [ "$opening" = click ]; then
    xdotool mousemove --window "$id" 20 10 click 1 # "&Game" on the menu bar
  else
    xdotool key "$opening"
  fi
  menus_shown > /dev/null
  xdotool key Escape
  menus_gone
  xdotool key h # on the title any key starts the code entry
  recorded "$work/game.rec" "k 104" 0 || status=1
  escapes=$(count_lines "$work/game.rec" "k 27")
  xdotool key Escape # the code entry's number stage: back to the title
  recorded "$work/game.rec" "k 27" "$escapes"
  xdotool key Escape # the title: save and end
  wait_end $pid
  if grep -qx 'k 104' "$work/game.rec"; then
    echo "$opening, Escape, h: the game got the key"
  else
    echo "$opening, Escape, h: the key never reached the game"
    status=1
  fi
done
exit $status
