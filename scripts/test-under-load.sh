#!/usr/bin/env bash
# Runs the desktop checks (or every test) several times on a few cores while
# the machine is kept busy the ways a developer's machine is: busy loops, a
# parallel build of the project in a folder of its own, disk writes, memory
# pressure, and other X servers with window managers coming and going, all
# sharing this user's HOME. Each failure is reported with its message.
# Not part of CI: it takes a while, and it is meant to be run by hand.
#   scripts/test-under-load.sh [options] [BUILD_DIR]    (default build/asan)
#     -r ROUNDS   how many runs (default 3)
#     -c CORES    how many cores the tests and the load share (default 4)
#     -R REGEX    the tests to run (default ^Desktop\.)
#     --whole     every test instead of the desktop checks
#     --quiet     no load: the same runs on a quiet machine, to compare
# LOAD_DISPLAYS (default 120 to 139) are the displays of the load's own X
# servers; LOAD_MEMORY_MB (default 2048) is the memory it holds. The tests'
# own displays come from VANTOR_DISPLAYS as usual.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=3 cores=4 regex='^Desktop\.' load=yes build=build/asan
while [ $# -gt 0 ]; do
  case $1 in
    -r) rounds=$2; shift 2 ;;
    -c) cores=$2; shift 2 ;;
    -R) regex=$2; shift 2 ;;
    --whole) regex=''; shift ;;
    --quiet) load=no; shift ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "test-under-load.sh: unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "test-under-load.sh: -r wants a count, not $rounds" >&2; exit 2; }
[[ $cores =~ ^[1-9][0-9]*$ ]] || { echo "test-under-load.sh: -c wants a count, not $cores" >&2; exit 2; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "test-under-load.sh: no tests in $build (scripts/setup.sh asan first)" >&2; exit 2; }
build=$(realpath "$build")
total=$(nproc)
[ "$cores" -le "$total" ] || cores=$total
cpus=0-$((cores - 1))
on_cores() { taskset -c "$cpus" "$@"; }

tmp=$(mktemp -d /tmp/vantor-load.XXXXXX)
loaders=()
stop_load() {
  for p in "${loaders[@]}"; do kill -- "-$p" 2> /dev/null || true; done
  for p in "${loaders[@]}"; do wait "$p" 2> /dev/null || true; done
  rm -rf "$tmp"
}
trap stop_load EXIT
# Each part of the load is a process group of its own, ended whole at exit.
spawn() {
  setsid bash -c "$1" > "$tmp/$2.log" 2>&1 &
  loaders+=($!)
}

start_load() {
  local i
  for i in $(seq "$cores"); do spawn "exec taskset -c $cpus bash -c 'while :; do :; done'" "busy$i"; done
  # The project built again and again in a copy of its own, as a developer's
  # other work would.
  mkdir -p "$tmp/src"
  git ls-files -z | xargs -0 cp --parents -t "$tmp/src"
  spawn "cd '$tmp/src' && cmake --preset release > /dev/null && while :; do
      taskset -c $cpus cmake --build --preset release -j $cores > /dev/null
      cmake --build --preset release --target clean > /dev/null; done" build
  spawn "while :; do dd if=/dev/zero of='$tmp/disk' bs=1M count=512 conv=fsync status=none
      rm -f '$tmp/disk'; done" disk
  spawn "exec taskset -c $cpus python3 -c '
import mmap, time
size = ${LOAD_MEMORY_MB:-2048} << 20
m = mmap.mmap(-1, size)
while True:
    for at in range(0, size, 4096):
        m[at] = (m[at] + 1) & 255
'" memory
  # X servers and window managers started and stopped all the time, with the
  # user's own HOME and XDG folders, as other checks or sessions would.
  local displays=(${LOAD_DISPLAYS:-$(seq 120 139)}) lane
  for lane in 0 1 2; do
    spawn "n=0; while :; do
        for d in ${displays[*]}; do
          [ \$(( d % 3 )) -eq $lane ] || continue
          taskset -c $cpus Xvfb :\$d -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 & x=\$!
          for wm in openbox icewm xfwm4; do
            command -v \$wm > /dev/null || continue
            DISPLAY=:\$d timeout 6 taskset -c $cpus \$wm > /dev/null 2>&1 &
          done
          DISPLAY=:\$d timeout 6 xdotool search --sync --name nothing-at-all > /dev/null 2>&1 || true
          kill \$x 2> /dev/null; wait
        done; done" "x$lane"
  done
}

# Prints each failed case of a JUnit file with the end of what it said.
report_failures() {
  python3 - "$1" << 'PY'
import sys, xml.etree.ElementTree as ET
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.get("status") in ("fail", "failed") or case.find("failure") is not None:
        out = (case.findtext("system-out") or "").strip().splitlines()
        print(f"  FAILED {case.get('name')}:")
        for line in out[-12:]:
            print(f"      {line}")
PY
}

echo "load test: $rounds rounds of ${regex:-every test} on cores $cpus (of $total), load: $load"
[ $load = yes ] && start_load
failures=0
for round in $(seq "$rounds"); do
  junit=$tmp/round$round.xml
  args=(--test-dir "$build" --timeout 600 -j "$cores" --output-junit "$junit")
  [ -n "$regex" ] && args+=(-R "$regex")
  start=$(date +%s)
  on_cores ctest "${args[@]}" > "$tmp/round$round.log" 2>&1 || true
  summary=$(grep -E 'tests passed, [0-9]+ tests failed' "$tmp/round$round.log" || echo "ctest did not finish")
  failed=$(grep -cE '^[[:space:]]+[0-9]+ - .* \((Failed|Timeout|SEGFAULT|Subprocess aborted|Child aborted)\)' \
    "$tmp/round$round.log" || true)
  echo "round $round: $summary ($(($(date +%s) - start)) s)"
  [ -f "$junit" ] && [ "$failed" -gt 0 ] && report_failures "$junit"
  failures=$((failures + failed))
done
echo "load test: $failures failures in $rounds rounds"
[ $failures -eq 0 ]
