#!/usr/bin/env bash
# Runs a command and passes only when it ends with status 0 and prints a line
# that matches PATTERN (an extended regular expression); ctest's own
# PASS_REGULAR_EXPRESSION would pass a run that failed after printing it.
#   run_expecting.sh PATTERN COMMAND [ARGUMENT...]
set -uo pipefail
pattern=$1
shift
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
  echo "run_expecting: the command ended with status $status"
  exit 1
fi
if ! grep -qE -- "$pattern" <<< "$output"; then
  echo "run_expecting: no line matches: $pattern"
  exit 1
fi
