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
screen="0,0 $(xdpyinfo | awk '/dimensions:/ && !s {s = $2} END {print s}')"
status=0
fail() { echo "FAIL ($wm): $*"; status=1; }

start_game() { # the settings file's text
  printf "$1" > Vantor.Ini
  "$vantor" > "$work/run.log" 2>&1 &
  pid=$!
  pids+=($pid)
  id=$(game_window) || { echo "no window"; cat "$work/run.log"; exit 1; }
  xdotool windowactivate --sync "$id" 2> /dev/null || xdotool windowfocus --sync "$id"
}
end_game() { # Escape on the title saves and ends
  xdotool key Escape
  wait_end "$pid"
}
saved() { grep -E '^(Left|Top|Width|Height)=' Vantor.Ini | tr '\n' ' '; }
margins() { # left right top bottom, as the window manager announced them
  xprop -id "$id" _NET_FRAME_EXTENTS | grep -oE '[0-9]+, [0-9]+, [0-9]+, [0-9]+' | tr -d ',' ||
    echo 0 0 0 0
}

# Round trips, then "Window size" from full screen.
start_game '[Config]\nLeft=150\nTop=78\nWidth=395\nHeight=332\n'
home=$(settled_geometry "$id")
echo "in a window: $home"
for round in 1 2 3 4 5 6; do
  xdotool key F11
  now=$(settled_geometry "$id" "$screen")
  [ "$now" = "$screen" ] || fail "round $round: full screen is $now, not $screen"
  xdotool key F11
  now=$(settled_geometry "$id" "$home")
  [ "$now" = "$home" ] || fail "round $round: back at $now, not $home"
done
# In quick succession, as a player tapping F11 does: the frame comes back
# at its own pace, and the window must not grow by it meanwhile.
for round in 1 2 3 4 5 6 7 8; do
  xdotool key F11
  sleep 0.7
  xdotool key F11
  sleep 0.9
done
now=$(settled_geometry "$id" "$home")
[ "$now" = "$home" ] || fail "after quick round trips at $now, not $home"
place=${home%% *}
sized=""
for round in 1 2 3; do
  xdotool key F11
  settled_geometry "$id" "$screen" > /dev/null
  xdotool key alt+s # Settings
  sleep 0.4
  xdotool key z 1 # Window size > 1 x the picture
  now=$(settled_geometry "$id")
  [ "${now%% *}" = "$place" ] || fail "window size $round: moved to $now from $place"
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
now=$(settled_geometry "$id" "$screen")
[ "$now" = "$screen" ] || fail "started in full screen: $now, not $screen"
xdotool key F11
settled_geometry "$id" > /dev/null
read -r l r t b <<< "$(margins)"
want="$((300 + l)),$((200 + t)) $((500 - l - r))x$((400 - t - b))"
now=$(settled_geometry "$id" "$want")
[ "$now" = "$want" ] || fail "out of full screen at $now, not $want"
end_game
[ "$(saved)" = "Left=300 Top=200 Width=500 Height=400 " ] || fail "saved $(saved)"
[ $status -eq 0 ] && echo "full screen and back: every place as it was ($wm)"
exit $status
