#!/usr/bin/env bash
# The include check itself: on a small tree with two includes that point up
# (an engine header reaching the shell, a world file reaching the headless
# host) it fails and names exactly those two, and it passes on the real tree.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
floors="$here/../../scripts/floors.py"
out=$(python3 "$floors" --src "$here/tree" --graph)
rc=$?
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
[ "$rc" -eq 1 ] || fail "the check passed a tree with upward includes (rc $rc)"
echo "$out" | grep -q 'engine/frame.h:2: includes shell/state.h, a floor above it' ||
  fail "the engine header's include of the shell was not named"
echo "$out" | grep -q 'world/rules.cpp:3: includes headless/host.h, a floor above it' ||
  fail "the world's include of the headless host was not named"
[ "$(echo "$out" | grep -c 'a floor above it$')" -eq 2 ] ||
  fail "an include allowed by the floors was reported (the front end's and downward ones are fine)"
echo "$out" | grep -q '3 units: engine/frame shell/state world/rules' || fail "the cycle was not found"
python3 "$floors" > /dev/null || { echo "FAIL: the source tree has an upward include"; exit 1; }
echo "floors check: catches upward includes, passes the tree"
