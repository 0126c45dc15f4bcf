#!/usr/bin/env bash
# Runs an installed game (bin/vantor under a prefix or an unpacked package)
# from an empty folder on a real X server: --help and --version work, an
# unknown option exits 2, the game reaches its title and writes its settings
# under $XDG_CONFIG_HOME/vantor, and nothing is written into the folder.
#   installed_run.sh PREFIX DISPLAY
set -euo pipefail
prefix=$(realpath "$1")
export DISPLAY=$2
data="" source "$(dirname "$(realpath "$0")")/common.sh"
mkdir "$work/empty" "$work/config"
cd "$work/empty"
export XDG_CONFIG_HOME="$work/config"
unset VANTOR_DATA
"$prefix/bin/vantor" --help | grep -- "--data <DIR>" > /dev/null
"$prefix/bin/vantor" --help | grep "^Usage: vantor \[options\]" > /dev/null
"$prefix/bin/vantor" --version | grep "^Vantor 1.09 (build " > /dev/null
set +e
"$prefix/bin/vantor" --no-such-option > /dev/null 2> "$work/err"; code=$?
set -e
[ $code -eq 2 ] || { echo "unknown option exited $code"; exit 1; }
grep -q "Usage:" "$work/err"
"$prefix/bin/vantor" > "$work/run.log" 2>&1 &
pid=$!
pids+=($pid)
id=$(game_window) || { cat "$work/run.log"; exit 1; }
# The title is on screen: the picture is not one flat colour.
colours="not counted"
if command -v import > /dev/null; then
  title_shown() {
    import -window "$id" "$work/title.png" 2>&1 || return 1
    local n
    n=$(convert "$work/title.png" -format %k info:) || return 1
    echo "$n colours"
    [ "$n" -gt 16 ]
  }
  colours=$(wait_for "the title in the window" title_shown) || exit 1
fi
xdotool key --window "$id" Escape 2> /dev/null # the title's Escape saves and ends
wait_end $pid || { echo "the game did not end"; exit 1; }
[ -f "$work/config/vantor/Vantor.Ini" ] || { echo "no settings under XDG_CONFIG_HOME"; exit 1; }
[ -z "$(ls -A "$work/empty")" ] || { echo "files written into the current folder"; exit 1; }
echo "installed game ran: help, version, title ($colours), settings in $XDG_CONFIG_HOME/vantor"
