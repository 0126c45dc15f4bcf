#!/usr/bin/env bash
# Runs a desktop check on a fresh Xvfb of its own: the first free display of
# VANTOR_DISPLAYS ("21 22"), else the first free one there is, 1280 x 1024
# unless VANTOR_SCREEN says otherwise ("1920x1080"). The check gets the display as
# its third argument, after the game and its data folder.
#   with_xvfb.sh CHECK VANTOR DATA_DIR [more arguments]
set -euo pipefail
check=$1 vantor=$2 data=$3
shift 3
for tool in Xvfb openbox xdotool wmctrl xdpyinfo xprop xwininfo; do
  command -v "$tool" > /dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
data="" source "$(dirname "$0")/common.sh"
start_xvfb "${VANTOR_SCREEN:-1280x1024}"
status=0
"$check" "$vantor" "$data" "$DISPLAY" "$@" || status=$?
if [ $status -ne 0 ] && [ $status -ne 77 ]; then
  if kill -0 "${pids[0]}" 2> /dev/null; then
    echo "the X server $DISPLAY still runs"
  else
    wait "${pids[0]}" 2> /dev/null && how=0 || how=$?
    echo "the X server $DISPLAY had ended (exit $how): $(tail -3 "$work/xvfb.log" | tr '\n' ' ')"
  fi
fi
exit $status
