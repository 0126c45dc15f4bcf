#!/usr/bin/env bash
# The whole game headless under the sanitizers (build/asan), on the virtual
# clock, played by a seeded random player for FRAMES frames, with the rules
# checked after every frame and the memory at the end. The run is recorded:
# a failure leaves build/asan/soak/soak-SEED.rec, which replays it with
#   build/asan/vantor-run --data DIR --replay build/asan/soak/soak-SEED.rec
#   scripts/soak.sh FRAMES [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:?usage: scripts/soak.sh FRAMES [SEED]}
seed=${2:-1}
[ -x build/asan/vantor-run ] || scripts/setup.sh asan
out=$PWD/build/asan/soak
mkdir -p "$out"
# A private copy of the data folder: the random player may save settings.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r build/asan/data/. "$dir"
rm -f "$dir/Vantor.Ini"
rec=$out/soak-$seed.rec
if ASAN_OPTIONS=detect_leaks=1 build/asan/vantor-run --data "$dir" --record "$rec" \
  --soak "$frames,$seed"; then
  rm -f "$rec"
else
  echo "soak: failed; the run is in $rec" >&2
  exit 1
fi
