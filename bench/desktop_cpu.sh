#!/usr/bin/env bash
# The processor time of the game in a real window, all its threads: full
# screen on an Xvfb of its own with openbox, in play, measured from
# /proc/PID/stat over a stretch of seconds (the X server's own time is not
# counted). Prints the share of one core.
#   bench/desktop_cpu.sh VANTOR DATA_DIR DISPLAY [WxH] [SECONDS] [INI LINES...]
# The default settings fit the picture to the screen; give [Config] and
# [Linux] lines to measure another way, e.g. "[Config]" "Resolution=6".
set -euo pipefail
vantor=$(realpath "$1")
data=$(realpath "$2")
display=$3
screen=${4:-1920x1080}
seconds=${5:-20}
shift $(( $# < 5 ? $# : 5 ))
source "$(dirname "$0")/../tests/desktop/common.sh"
VANTOR_DISPLAYS=${display#:} start_xvfb "$screen"
start_wm openbox
if [ $# -gt 0 ]; then
  printf '%s\n' "$@" > "$work/data/Vantor.Ini"
else
  printf '[Config]\nShowMap=yes\nTexture=yes\nSkyTexture=yes\n[Linux]\nResolution=window\nFullScreen=yes\n' \
    > "$work/data/Vantor.Ini"
fi
rec=$work/game.rec
(cd "$work/data" && exec "$vantor" --record "$rec") > "$work/run.log" 2>&1 &
pid=$!
pids+=($pid)
game_window > /dev/null
play_from_title "$rec"
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks); s0=$(date +%s.%N)
sleep "$seconds" # the stretch measured
t1=$(ticks); s1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" \
  'BEGIN { printf "%.1f %% of one core over %.1f s\n", 100 * t / hz / (b - a), b - a }'
xdotool key Escape Escape Escape
wait_end $pid
