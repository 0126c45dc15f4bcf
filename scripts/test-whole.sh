#!/usr/bin/env bash
# Runs every test program whole, in one process each, its cases shuffled with
# a few fixed seeds: a case that only passes after (or without) another shows
# here, where ctest's one-case-per-process run cannot see it.
#   scripts/test-whole.sh [BUILD_DIR]   (default build/asan)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
seeds=(1 2 3)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
runs=()
for t in "$build"/test_*; do
  [ -f "$t" ] && [ -x "$t" ] || continue
  for s in "${seeds[@]}"; do runs+=("$(basename "$t") $s"); done
done
# Each run in its own folder: some cases write beside the program.
printf '%s\n' "${runs[@]}" | xargs -P "${VANTOR_TEST_JOBS:-8}" -L 1 bash -c '
  name=$0 seed=$1 dir='"$logs"'/$0.$1
  mkdir -p "$dir"
  if (cd "$dir" && "'"$(realpath "$build")"'/$name" --gtest_shuffle --gtest_random_seed="$seed" > log 2>&1); then
    echo "passed: $name, shuffled with seed $seed"
  else
    echo "FAILED: $name, shuffled with seed $seed (rerun: $name --gtest_shuffle --gtest_random_seed=$seed)"
    grep -E "^\[  FAILED  \]|Failure|ERROR|aborted|runtime error" "$dir/log" | head -20
    exit 255
  fi' || { echo "whole runs: some failed"; exit 1; }
echo "whole runs: every test program passes whole and shuffled (seeds ${seeds[*]})"
