#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan + UBSan, build/fuzz) and runs each for
# SECONDS (default 60) on its corpus: the seeds made from the forge's data
# plus the damaged inputs kept in fuzz/seeds/NAME. New interesting inputs go
# to build/fuzz/corpus/NAME; a finding is written to build/fuzz/findings/ and
# the script fails. Set FUZZ_JOBS to run several targets at once (default 1),
# FUZZ_TARGETS to run only some ("model wave").
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/need.sh clang-14 libclang-rt-14-dev llvm cmake ninja-build pkg-config qt6-base-dev \
  libsdl2-dev libxcb1-dev libopenmpt-dev espeak-ng
root=$PWD
build=$root/build/fuzz
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-8}"

targets=${FUZZ_TARGETS:-$(cd "$build/fuzz" && ls fuzz_* | grep -v '\.' | sed 's/^fuzz_//' | sort)}
mkdir -p "$build/findings" "$build/logs"
# Limits: a hang is an input that takes over a second, an allocation over
# 512 MB a finding; inputs stay small so a campaign explores, not copies.
max_len() {
  case "$1" in texture_def) echo 131072 ;; music) echo 65536 ;; *) echo 16384 ;; esac
}
run_one() {
  local t=$1
  local seeds=$root/fuzz/seeds/$t
  local corpus=$build/corpus/$t
  mkdir -p "$corpus"
  local dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  # Only the first folder receives new inputs: the committed seeds stay as they are.
  (cd "$build/findings" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 VANTOR_FUZZ_DATA=$build/data \
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
    -malloc_limit_mb=512 -max_len="$(max_len "$t")" -artifact_prefix="$build/findings/$t-" \
    -print_final_stats=1 "${dirs[@]}" > "$build/logs/$t.log" 2>&1)
  local status=$?
  local stats
  stats=$(grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|cov: ' "$build/logs/$t.log" |
    tail -3 | tr '\n' ' ')
  if [ $status -eq 0 ]; then
    echo "fuzz $t: clean; $stats"
  else
    echo "fuzz $t: FINDING (exit $status), see $build/logs/$t.log"
  fi
  return $status
}
export -f run_one max_len
export build root seconds
status=0
printf '%s\n' $targets | xargs -P "${FUZZ_JOBS:-1}" -I{} bash -c 'run_one {}' || status=1
exit $status
