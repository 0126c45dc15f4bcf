#!/usr/bin/env bash
# Checks the source tree: every C++ file as clang-format writes it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/need.sh clang-format
unformatted=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: warning' | cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "Not formatted (run clang-format -i on them):"
  echo "$unformatted"
  exit 1
fi
echo "format: every file as clang-format writes it"
# Every #include inside src/ points at its own floor or one below it.
scripts/need.sh python3
python3 scripts/floors.py
