#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, then configures and builds one tree.
#   scripts/setup.sh release   -> build/release (optimised; the game and the benchmarks)
#   scripts/setup.sh asan      -> build/asan    (AddressSanitizer + UBSan; the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}

scripts/need.sh cmake ninja-build g++ pkg-config qt6-base-dev libsdl2-dev libxcb1-dev libopenmpt-dev \
  libgtest-dev libgmock-dev libbenchmark-dev espeak-ng \
  qt6-qpa-plugins qt6-wayland xvfb openbox icewm xfwm4 xfconf dbus xdotool wmctrl x11-utils \
  weston xwayland python3

# The trees are the presets of CMakePresets.json (cmake --preset NAME).
case "$kind" in
  release|asan) ;;
  *) echo "usage: $0 [release|asan]" >&2; exit 2 ;;
esac
cmake --preset "$kind" > /dev/null
cmake --build --preset "$kind" -j "${JOBS:-$(nproc)}"
