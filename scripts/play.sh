#!/usr/bin/env bash
# Builds the game, writes its data folder and starts it there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
cd build/release/data
exec ../vantor "$@"
