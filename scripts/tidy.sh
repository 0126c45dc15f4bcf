#!/usr/bin/env bash
# clang-tidy over the project's own C++ (src, tests, tools, forge, bench,
# fuzz; nothing the build generates) with the checks of .clang-tidy. Any
# finding fails. TIDY_JOBS files at a time (default 6).
#   scripts/tidy.sh            every file
#   scripts/tidy.sh FILE...    only these sources (headers go with them)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/need.sh clang-14 clang-tidy-14 cmake ninja-build pkg-config qt6-base-dev libsdl2-dev \
  libopenmpt-dev libgtest-dev libgmock-dev libbenchmark-dev python3
# Configuring is enough: clang-tidy reads the compile commands, builds nothing.
cmake --preset tidy > /dev/null
db=build/tidy/compile_commands.json
if [ $# -gt 0 ]; then
  files=$(printf '%s\n' "$@")
else
  files=$(python3 - "$db" "$PWD" <<'PY'
import json, sys
root = sys.argv[2] + "/"
seen = set()
for entry in json.load(open(sys.argv[1])):
    f = entry["file"]
    if f.startswith(root) and not f.startswith(root + "build/") and f not in seen:
        seen.add(f)
        print(f)
PY
)
fi
log=build/tidy/findings.txt
status=0
# Findings in a header come once per source that includes it: each is shown once.
printf '%s\n' $files | xargs -P "${TIDY_JOBS:-6}" -n 2 clang-tidy-14 -p build/tidy --quiet \
  2> /dev/null > "$log" || status=$?
findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log" | sed "s|^$PWD/||" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "tidy: $(echo "$findings" | wc -l) findings (the whole output is in $log)"
  exit 1
fi
if [ $status -ne 0 ]; then
  cat "$log"
  echo "tidy: clang-tidy failed (exit $status)"
  exit 1
fi
echo "tidy: $(printf '%s\n' $files | wc -l) files, no findings"
