#!/usr/bin/env bash
# Builds everything with the sanitizers, writes the data folder and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh asan
cd build/asan
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
cd ../..
# The same programs again, each run whole and shuffled.
bash scripts/test-whole.sh build/asan
