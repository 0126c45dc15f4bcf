#!/usr/bin/env bash
# The window ends at its saved bounds when the window manager frames it
# later than the game waits for it, as on a machine too busy to run the
# manager on time: the manager is stopped from before the game starts until
# a while after its window is made. The check waits for the window to stand
# where its saved bounds and the announced frame put it, then closes it and
# reads the bounds back.
#   late_frame.sh VANTOR DATA_DIR DISPLAY WM
set -euo pipefail
vantor=$(realpath "$1")
data=$2
export DISPLAY=$3
wm=$4
source "$(dirname "$0")/common.sh"
cd "$work/data"
printf '[Config]\nLeft=200\nTop=150\nWidth=500\nHeight=420\n' > Vantor.Ini
saved="Left=200 Top=150 Width=500 Height=420 "
start_wm "$wm"
manager=${groups[-1]}
trap 'kill -CONT -- "-$manager" 2> /dev/null || true; cleanup' EXIT # a stopped one ends only once let go
bounds() { grep -E '^(Left|Top|Width|Height)=' Vantor.Ini | tr '\n' ' '; }

# Where the client must be: the saved outer bounds less the frame's margins.
wanted_client() {
  local l r t b
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p')
  [ -n "${b:-}" ] || return 1
  echo "$((200 + l)),$((150 + t)) $((500 - l - r))x$((420 - t - b))"
}

# An event for the manager (a property of the root changed) at each look, as
# the pointer moving would give: under load openbox was seen idle with the
# game's request to map its window read and unhandled, until the next event.
wakes=0
wake() { xprop -root -f _VANTOR_WAKE 32c -set _VANTOR_WAKE $((++wakes)); }

kill -STOP -- "-$manager"
"$vantor" > "$work/run.log" 2>&1 &
pid=$!
pids+=("$pid")
# Made, though not mapped while no manager runs to map it.
made() { xdotool search --name '^Vantor v1\.09$' 2> /dev/null | head -1 | grep .; }
id=$(wait_for "the game's window to be made" made) || { cat "$work/run.log"; exit 1; }
sleep 3 # the manager held up: longer than the game waits for it (the scenario, not a wait)
kill -CONT -- "-$manager"

# The client where the frame puts it.
frame_placed() {
  local want now
  wake
  want=$(wanted_client "$1") || { echo "no frame margins announced yet"; return 1; }
  now=$(client_geometry "$1")
  echo "client $now, frame-placed $want"
  [ "$now" = "$want" ]
}
seen=$(wait_for "the window where its bounds and the late frame put it" frame_placed "$id") ||
  {
    echo "the window is not where its bounds put it"
    echo "window $id: $(xwininfo -id "$id" 2>&1 | grep -E 'Map State|geometry|error' | tr -s ' ' | tr '\n' ' ')"
    echo "$wm manages: $(xprop -root _NET_CLIENT_LIST 2>&1); it said: $(tail -5 "$work/wm.log")"
    ps -o pid,stat,etime,args -g "$manager" || true
    exit 1
  }
echo "a late $wm: $seen"

wmctrl -i -c "$id"
wait_end "$pid"
echo "saved after: $(bounds)"
[ "$(bounds)" = "$saved" ] || { echo "the saved bounds changed"; exit 1; }
