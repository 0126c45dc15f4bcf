#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed game
# from an empty folder (installed_run.sh).
#   install_check.sh VANTOR DATA_DIR DISPLAY BUILD_DIR
set -euo pipefail
display=$3 build=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/vantor share/vantor/Texture.Def share/applications/vantor.desktop \
  share/metainfo/io.github.vantor.Vantor.metainfo.xml share/man/man6/vantor.6.gz \
  share/icons/hicolor/48x48/apps/vantor.png share/icons/hicolor/256x256/apps/vantor.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
"$(dirname "$0")/installed_run.sh" "$prefix" "$display"
