#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, then configures and builds one tree.
#   scripts/setup.sh release   -> build/release (optimised; the game and the benchmarks)
#   scripts/setup.sh asan      -> build/asan    (AddressSanitizer + UBSan; the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libsdl2-dev libopenmpt-dev
          libgtest-dev libgmock-dev libbenchmark-dev espeak-ng)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_SANITIZE=ON -DVANTOR_BENCH=OFF) ;;
  *) echo "usage: $0 [release|asan]" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja "${flags[@]}" > /dev/null
cmake --build "build/$kind" -j "$(nproc)"
