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
screen=$(screen_geometry)
status=0
for where in window full; do
  for key in F10 alt; do
    if [ "$where" = full ]; then
      printf '[Linux]\nFullScreen=yes\n' > Vantor.Ini
    else
      rm -f Vantor.Ini
    fi
    rm -f "$work/game.rec"
    "$vantor" --record "$work/game.rec" > "$work/run.log" 2>&1 &
    pid=$!
    pids+=($pid)
    id=$(game_window) || { cat "$work/run.log"; exit 1; }
    xdotool windowactivate --sync "$id" 2> /dev/null || xdotool windowfocus --sync "$id"
    [ "$where" = full ] && geometry_is "$id" "$screen" > /dev/null
    recorded "$work/game.rec" "t 2" 0 # the title is up and takes its keys
    xdotool key "$key"
    first=$(menus_shown)
    xdotool key Right # on to Settings
    menus_shown "$first" > /dev/null
    xdotool key "$key" # closes them
    menus_gone
    xdotool key x # the title takes it and shows the code entry
    if ! recorded "$work/game.rec" "k 120" 0 || ! kill -0 "$pid" 2> /dev/null; then
      echo "FAIL ($where, $key): the menu kept the key${pid:+ or the game ended}"
      status=1
      wait_end "$pid" || true
      continue
    fi
    if [ "$where" = full ]; then
      # The menus a second time: Settings, closed by the key before, shows
      # again as a menu.
      xdotool key "$key"
      game=$(menus_shown)
      xdotool key Right
      menus_shown "$game" > /dev/null || { echo "FAIL ($where, $key): no Settings menu shown"; status=1; }
      xdotool key f # Settings > Full screen
      wait_for "the window to leave full screen" not_geometry "$id" "$screen" > /dev/null ||
        { echo "FAIL ($where, $key): Settings was not reached"; status=1; }
    fi
    escapes=$(count_lines "$work/game.rec" "k 27")
    xdotool key Escape # the code entry's number stage: back to the title
    recorded "$work/game.rec" "k 27" "$escapes"
    xdotool key Escape # the title: save and end
    wait_end "$pid"
    echo "$where, $key: the menus open and close, the next key is the game's"
  done
done
exit $status
