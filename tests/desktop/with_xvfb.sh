#!/usr/bin/env bash
# Runs a desktop check on a fresh Xvfb of its own: the first free display of
# :21 to :29 (VANTOR_DISPLAYS="21 22" to choose others), 1280 x 1024 unless
# VANTOR_SCREEN says otherwise ("1920x1080"). The check gets the display as
# its third argument, after the game and its data folder.
#   with_xvfb.sh CHECK VANTOR DATA_DIR [more arguments]
set -euo pipefail
check=$1 vantor=$2 data=$3
shift 3
for tool in Xvfb openbox xdotool wmctrl xdpyinfo; do
  command -v "$tool" > /dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
for n in ${VANTOR_DISPLAYS:-21 22 23 24 25 26 27 28 29}; do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 "${VANTOR_SCREEN:-1280x1024}x24" -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 50); do DISPLAY=":$n" xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
  if DISPLAY=":$n" xdpyinfo > /dev/null 2>&1; then
    "$check" "$vantor" "$data" ":$n" "$@"
    exit $?
  fi
  kill $xvfb 2>/dev/null || true
done
echo "no free display"
exit 1
