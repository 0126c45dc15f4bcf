#!/usr/bin/env bash
# Runs an installed game (bin/vantor under a prefix or an unpacked package)
# from an empty folder on a real X server: --help and --version work, an
# unknown option exits 2, the game reaches its title and writes its settings
# under $XDG_CONFIG_HOME/vantor, and nothing is written into the folder.
#   installed_run.sh PREFIX DISPLAY
set -euo pipefail
prefix=$(realpath "$1")
export DISPLAY=$2 SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
for _ in $(seq 100); do
  id=$(xdotool search --onlyvisible --name '^Vantor v1\.09$' 2>/dev/null | head -1 || true)
  [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "no window"; cat "$work/run.log"; kill $pid; exit 1; }
sleep 2
if command -v import > /dev/null; then import -window "$id" "$work/title.png"; fi
xdotool key --window "$id" Escape # the title's Escape saves and ends
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { echo "the game did not end"; kill $pid; exit 1; }
[ -f "$work/config/vantor/Vantor.Ini" ] || { echo "no settings under XDG_CONFIG_HOME"; exit 1; }
[ -z "$(ls -A "$work/empty")" ] || { echo "files written into the current folder"; exit 1; }
# The title is on screen: the picture is not one flat colour.
colours="not counted"
if [ -f "$work/title.png" ]; then
  colours=$(convert "$work/title.png" -format %k info:)
  [ "$colours" -gt 16 ] || { echo "the window shows $colours colours"; exit 1; }
fi
echo "installed game ran: help, version, title ($colours colours), settings in $XDG_CONFIG_HOME/vantor"
