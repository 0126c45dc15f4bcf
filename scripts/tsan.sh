#!/usr/bin/env bash
# The drawing threads under ThreadSanitizer: builds the engine's tests in
# build/tsan and runs the ones that draw on several threads.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/need.sh cmake ninja-build g++ pkg-config qt6-base-dev libsdl2-dev libxcb1-dev libopenmpt-dev \
  libgtest-dev libgmock-dev
cmake --preset tsan > /dev/null
cmake --build --preset tsan -j "${JOBS:-$(nproc)}"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build/tsan/test_engine \
  --gtest_filter='RenderGolden.EveryThreadCount*:DrawingQueue.*'
