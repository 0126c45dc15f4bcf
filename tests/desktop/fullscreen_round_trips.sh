#!/usr/bin/env bash
# On a real X server, with a window manager or none: full screen and back
# again puts the window back exactly where it was, every time; "Window size"
# chosen in full screen leaves it there too; a game that starts in full
# screen covers the screen (with no window manager as well) and comes back
# to its saved place; nothing of it moves the saved bounds.
#   fullscreen_round_trips.sh VANTOR DATA_DIR DISPLAY [none|openbox|icewm|xfwm4]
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
fail() { echo "FAIL ($wm): $*"; status=1; }

start_game() { # the settings file's text
  printf "$1" > Vantor.Ini
  "$vantor" > "$work/run.log" 2>&1 &
  pid=$!
  pids+=($pid)
  id=$(game_window) || { cat "$work/run.log"; exit 1; }
  xdotool windowactivate --sync "$id" 2> /dev/null || xdotool windowfocus --sync "$id"
}
end_game() { # Escape on the title saves and ends
  xdotool key Escape
  wait_end "$pid"
}
saved() { grep -E '^(Left|Top|Width|Height)=' Vantor.Ini | tr '\n' ' '; }
# Full screen as asked for: the window manager's state, or with none the
# window over the whole screen.
full_screen() { # ID yes|no
  local state now
  state=$(xprop -id "$1" _NET_WM_STATE 2>&1)
  now=$(client_geometry "$1")
  echo "$now, $state"
  if [[ $state == *_NET_WM_STATE_FULLSCREEN* || $now == "$screen" ]]; then
    [ "$2" = yes ]
  else
    [ "$2" = no ]
  fi
}
# "Window size" in full screen: the window back at PLACE with a size of its
# own, neither the screen's nor the one it had before (on its way there the
# window manager may put it back at its place with either).
sized_at() { # ID PLACE OLD
  local now
  now=$(client_geometry "$1")
  echo "$now"
  [ "${now%% *}" = "$2" ] && [ "${now#* }" != "${screen#* }" ] && [ "${now#* }" != "${3#* }" ]
}

# Round trips, then "Window size" from full screen.
start_game '[Config]\nLeft=150\nTop=78\nWidth=395\nHeight=332\n'
geometry_placed "$id" "150 78 395 332"
home=$(client_geometry "$id")
echo "in a window: $home"
for round in 1 2 3 4 5 6; do
  xdotool key F11
  geometry_is "$id" "$screen" > /dev/null || fail "round $round: full screen is not $screen"
  xdotool key F11
  geometry_is "$id" "$home" > /dev/null || fail "round $round: not back at $home"
done
# In quick succession, as a player tapping F11 does: each key as soon as the
# last one is taken, while the frame comes back at its own pace; the window
# must not grow by it meanwhile.
for round in 1 2 3 4 5 6 7 8; do
  xdotool key F11
  wait_for "full screen asked for" full_screen "$id" yes > /dev/null
  xdotool key F11
  wait_for "full screen left" full_screen "$id" no > /dev/null
done
geometry_is "$id" "$home" > /dev/null || fail "after quick round trips not at $home"
place=${home%% *}
sized=""
for round in 1 2 3; do
  xdotool key F11
  geometry_is "$id" "$screen" > /dev/null
  # Settings > Window size > 1 x the picture: the menu takes the keys in
  # their order as it opens.
  xdotool key alt+s z 1
  now=$(wait_for "the window sized at $place" sized_at "$id" "$place" "$home") ||
    { fail "window size $round: not at $place"; continue; }
  [ -z "$sized" ] || [ "$now" = "$sized" ] || fail "window size $round: $now, before $sized"
  sized=$now
done
echo "window size from full screen: $sized"
end_game
case $(saved) in
  "Left=150 Top=78 "*) ;;
  *) fail "saved $(saved)" ;;
esac

# Started in full screen: the screen is covered, and the saved place comes back.
start_game '[Config]\nLeft=300\nTop=200\nWidth=500\nHeight=400\n[Linux]\nFullScreen=yes\n'
geometry_is "$id" "$screen" > /dev/null || fail "started in full screen: not $screen"
xdotool key F11
geometry_placed "$id" "300 200 500 400" || fail "out of full screen not at its saved bounds"
end_game
[ "$(saved)" = "Left=300 Top=200 Width=500 Height=400 " ] || fail "saved $(saved)"
[ $status -eq 0 ] && echo "full screen and back: every place as it was ($wm)"
exit $status
