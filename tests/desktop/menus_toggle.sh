#!/usr/bin/env bash
# On a real X server, with a window manager or none, in a window and in full
# screen: F10 or Alt alone opens the menus, Right goes on to the next menu,
# and the same key again closes them, so the next letter is the game's ("x"
# in the Game menu would exit). In full screen every menu is reached too:
# F10, Right, "f" is Settings > Full screen, which leaves it.
#   menus_toggle.sh VANTOR DATA_DIR DISPLAY [none|openbox|icewm|xfwm4]
set -euo pipefail
vantor=$(realpath "$1")
data=$2
export DISPLAY=$3
wm=${4:-none}
source "$(dirname "$0")/common.sh"
cd "$work/data"
[ "$wm" = none ] || start_wm "$wm"
screen="0,0 $(xdpyinfo | awk '/dimensions:/ && !s {s = $2} END {print s}')"
status=0
for where in window full; do
  for key in F10 alt; do
    if [ "$where" = full ]; then
      printf '[Linux]\nFullScreen=yes\n' > Vantor.Ini
    else
      rm -f Vantor.Ini
    fi
    "$vantor" --record "$work/game.rec" > "$work/run.log" 2>&1 &
    pid=$!
    pids+=($pid)
    id=$(game_window) || { echo "no window"; cat "$work/run.log"; exit 1; }
    xdotool windowactivate --sync "$id" 2> /dev/null || xdotool windowfocus --sync "$id"
    [ "$where" = full ] && settled_geometry "$id" "$screen" > /dev/null
    sleep 0.5
    xdotool key "$key"
    sleep 0.5
    xdotool key Right # on to Settings
    sleep 0.3
    xdotool key "$key" # closes them
    sleep 0.5
    xdotool key x # the title takes it and shows the code entry
    sleep 0.8
    if ! kill -0 "$pid" 2> /dev/null; then
      echo "FAIL ($where, $key): the menu kept the key and the game ended"
      status=1
      continue
    fi
    if [ "$where" = full ]; then
      xdotool key "$key"
      sleep 0.5
      xdotool key Right
      sleep 0.3
      xdotool key f # Settings > Full screen
      now=$(settled_geometry "$id")
      [ "$now" != "$screen" ] || { echo "FAIL ($where, $key): Settings was not reached"; status=1; }
    fi
    xdotool key Escape # the code entry's number stage: back to the title
    sleep 0.5
    xdotool key Escape # the title: save and end
    wait_end "$pid"
    if grep -qE '^k 120$' "$work/game.rec"; then
      echo "$where, $key: the menus open and close, the next key is the game's"
    else
      echo "FAIL ($where, $key): the key after the menus never reached the game"
      status=1
    fi
  done
done
exit $status
