#!/usr/bin/env bash
# On a real X server under openbox: in play, H starts the hyperspace (eight
# seconds of frames). Half a second in, F11 must make the window full screen
# while the hyperspace still draws; then the window manager's close request
# must end the game within three seconds, the settings written (full screen
# among them), not after the sequence.
#   sequence_window.sh VANTOR DATA_DIR DISPLAY
set -euo pipefail
vantor=$(realpath "$1")
data=$2
export DISPLAY=$3
source "$(dirname "$0")/common.sh"
cd "$work/data"
start_wm openbox
rm -f Vantor.Ini
"$vantor" --window --record "$work/game.rec" > "$work/run.log" 2>&1 &
pid=$!
pids+=($pid)
id=$(game_window) || { echo "no window"; cat "$work/run.log"; exit 1; }
rec=$work/game.rec
recorded "$rec" "t 2" 0 # the title drawn: the game takes keys
xdotool windowactivate --sync "$id" 2> /dev/null || xdotool windowfocus --sync "$id"
play_from_title "$rec"
xdotool key h
recorded "$rec" "k 104" 0
# Frames after the H: the hyperspace has started.
hyperspace_frames() { awk '/^k 104$/{on=1; next} on && /^f /{n++} END{print n+0; exit !n}' "$rec"; }
wait_for "the hyperspace's first frame" hyperspace_frames > /dev/null
sleep 0.5 # half a second into the hyperspace (the scenario, not a wait)
ms() { echo $(($(date +%s%N) / 1000000)); }
started=$(ms)
xdotool key F11
screen=$(xdpyinfo | awk '/dimensions:/{print $2}')
client_size() { xwininfo -id "$id" | awk '/^ *Width/{w=$2} /^ *Height/{h=$2} END{print w "x" h}'; }
full_screen() { size=$(client_size); echo "$size"; [ "$size" = "$screen" ]; }
full=""
size=$(wait_for "the window to cover the screen ($screen)" full_screen) && full=yes
took=$(($(ms) - started))
status=0
if [ -n "$full" ] && [ "$took" -lt 4000 ]; then
  echo "F11 during the hyperspace: full screen after $took ms"
else
  echo "F11 during the hyperspace: the window is $size, not $screen, after $took ms"
  status=1
fi
import -window root "$work/during.png" 2> /dev/null || true
[ -n "${VANTOR_SHOTS:-}" ] && cp "$work/during.png" "$VANTOR_SHOTS/" 2> /dev/null || true
asked=$(ms)
wmctrl -i -c "$id"
ended_ok=yes
wait_for "the game to end after the close" ended "$pid" > /dev/null || ended_ok=""
ended=$(($(ms) - asked))
if [ -z "$ended_ok" ]; then
  echo "closed: the game still runs after $ended ms"
  status=1
elif [ "$ended" -lt 3000 ]; then
  echo "closed during the hyperspace: the game ended after $ended ms"
else
  echo "closed during the hyperspace: the game took $ended ms to end"
  status=1
fi
wait_end "$pid"
if grep -q '^FullScreen=yes' Vantor.Ini 2> /dev/null; then
  echo "the settings were written, full screen on"
else
  echo "the settings were not written with full screen on:"
  cat Vantor.Ini 2> /dev/null || echo "(no Vantor.Ini)"
  status=1
fi
# The recording's clock after the H: frames of the hyperspace only, fewer
# than its eight seconds, so the close came in the middle of it.
after=$(awk '/^k 104$/{on=1; next} on && /^f /{t+=$2; n++; next} n && !/^f /{other++}
  END{print n+0, t+0, other+0}' "$work/game.rec")
read -r frames ms others <<< "$after"
if [ "$frames" -gt 10 ] && [ "$ms" -lt 8000 ] && [ "$others" -eq 0 ]; then
  echo "the recording ends inside the hyperspace: $frames frames, $ms ms"
else
  echo "the recording does not end inside the hyperspace: $frames frames, $ms ms, $others other lines"
  status=1
fi
exit $status
