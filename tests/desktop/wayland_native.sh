#!/usr/bin/env bash
# The game on native Wayland (Qt's Wayland plugin) under weston: it starts
# and reaches its title, takes keys, goes to full screen and back by F11 at
# the size it had (also when two F11 reach it before the compositor has
# answered the first), opens its menus by F10 and by Alt alone and the next
# key, and keeps the place saved in its settings. Weston runs on an Xvfb of
# its own through its X11 backend, the one that takes a keyboard; the game's
# recording (--record) says what reached the game and the client size it
# had, and its side of the protocol (WAYLAND_DEBUG) what it asked of the
# compositor and what it was told.
#   wayland_native.sh VANTOR DATA_DIR DISPLAY
set -euo pipefail
vantor=$(realpath "$1")
data=$2
export DISPLAY=$3
for tool in weston xdotool; do
  command -v "$tool" > /dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
source "$(dirname "$0")/common.sh"
plugins=$(qtpaths6 --plugin-dir 2> /dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$plugins"/platforms/libqwayland* > /dev/null 2>&1 ||
  { echo "Qt's Wayland plugin (qt6-wayland) is missing: skipped"; exit 77; }
run=$(mktemp -d /tmp/vantor-wl.XXXXXX) # a socket's path must be short
trap 'cleanup; rm -rf "$run"' EXIT
# A key held until the game has answered is one press: weston repeats none.
printf '[keyboard]\nrepeat-rate=0\n' > "$work/weston.ini"
start_weston "$run" x11 --output-count=1 --config="$work/weston.ini"
weston_pid=${pids[-1]}
output=$(wait_for "weston's window to be mapped" xdotool search --onlyvisible --class '^Weston Compositor$')
output=${output%%$'\n'*}
# The X focus is weston's keyboard: without it no key reaches the game.
wait_for "weston's window to take the X focus" xdotool windowfocus --sync "$output" > /dev/null
cd "$work/data"
printf '[Config]\nLeft=150\nTop=78\nWidth=395\nHeight=332\n' > Vantor.Ini
rec=$work/game.rec
log=$work/run.log
WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$vantor" --record "$rec" > "$log" 2>&1 &
pid=$!
pids+=($pid)
status=0
fail() { echo "FAIL: $*"; status=1; }
alive() { kill -0 "$pid" 2> /dev/null || { echo "the game ended: $(tail -5 "$log")"; exit 1; }; }

# The protocol as the game saw it.
requests() { grep -cE -- "-> $1" "$log" || true; } # REGEX: the game's requests
events() { grep -cE -- "^\[[0-9. ]+\] $1" "$log" || true; } # REGEX: the compositor's events
popups() { requests 'xdg_surface@[0-9]+\.get_popup\('; }
popups_done() { events 'xdg_popup@[0-9]+\.popup_done\('; }
more_popups() { local n; n=$(popups); echo "$n menus asked for"; [ "$n" -gt "$1" ]; }
# The keyboard is the game's once weston's last word on it was an enter on
# one of its surfaces.
has_keyboard() {
  local last
  last=$(grep -E '^\[[0-9. ]+\] wl_keyboard@[0-9]+\.(enter|leave)\(' "$log" | tail -1)
  echo "${last:-no keyboard event yet}"
  [[ $last == *.enter\(*wl_surface@* ]]
}
# A key held down until the game has asked for a menu: the compositor grants
# a menu only for the key press it is the answer to, and a release handled
# first would be a newer one.
menu_by() {
  local before
  before=$(popups)
  xdotool keydown "$1"
  wait_for "the game to open a menu after $1" more_popups "$before" > /dev/null ||
    { xdotool keyup "$1"; return 1; }
  xdotool keyup "$1"
}
popups_gone() { requests 'xdg_popup@[0-9]+\.destroy\('; }
all_gone() { local n; n=$(popups_gone); echo "$n of $(popups) menus gone"; [ "$n" -ge "$(popups)" ]; }

# The client size the game last recorded: "s W H".
client() { grep -E '^s [0-9]+ [0-9]+$' "$rec" | tail -1; }
is_client() { local now; now=$(client); echo "${now:-no size yet}"; [ "$now" = "$1" ]; }
client_is() { wait_for "the client area to be ${1#s }" is_client "$1" > /dev/null; }

wait_for "the game's title" has_lines "$rec" "t 2" 1 > /dev/null || { cat "$log"; exit 1; }
first=$(wait_for "the client size" client)
full="s 1280 1024"
echo "on Wayland: client ${first#s }"
wait_for "the game to have the keyboard" has_keyboard > /dev/null || fail "weston gave the game no keyboard"

# Keys: on the title any key starts the code entry, Escape comes back.
xdotool key h
recorded "$rec" "k 104" 0 || fail "the key never reached the game"
escapes=$(count_lines "$rec" "k 27")
xdotool key Escape
recorded "$rec" "k 27" "$escapes"
alive

# Where the compositor has the window once it has answered the game's last
# request: "full" or "window" (its last configure after that request).
placed_by_compositor() {
  local last now
  last=$(grep -E -- '-> xdg_toplevel@[0-9]+\.(set|unset)_fullscreen\(|^\[[0-9. ]+\] xdg_toplevel@[0-9]+\.configure\(' "$log" | tail -1)
  case $last in
    *'-> '*) echo "asked, not yet answered: $last"; return 1 ;;
    *'configure(1280, 1024,'*) now=full ;;
    *) now=window ;;
  esac
  echo "$now"
  [ "$now" = "$1" ]
}
settles() { # full|window CLIENT: the compositor and the game agree on it
  wait_for "the compositor to have the window $1" placed_by_compositor "$1" > /dev/null &&
    client_is "$2"
}

# Full screen and back by F11, each time at the size the game had.
for round in 1 2; do
  xdotool key F11
  settles full "$full" || fail "F11 $round: not full screen (at $(client))"
  xdotool key F11
  settles window "$first" || fail "F11 $round: not back at ${first#s } (at $(client))"
done
# Two F11 the game reads before the compositor has answered the first: the
# game may go out of full screen and in again, or take the two together;
# either way it stays full screen, as the compositor has it (once the game
# has taken both: the key after them is its own).
xdotool key F11
settles full "$full" || fail "F11: not full screen (at $(client))"
kill -STOP "$weston_pid"
xdotool key --delay 0 F11 F11 h
kill -CONT "$weston_pid"
recorded "$rec" "k 104" 1
settles full "$full" || fail "two F11 at once: not full screen as before (at $(client))"
xdotool key F11
settles window "$first" || fail "F11 after two at once: not back at ${first#s } (at $(client))"
escapes=$(count_lines "$rec" "k 27")
xdotool key Escape # the code entry "h" started: back to the title
recorded "$rec" "k 27" "$escapes"
alive

# The menus by F10 and by Alt alone and the next key, shown while the key
# is held as a person holds it: the compositor keeps them open.
menu_by F10 || fail "F10 did not open the Game menu"
menu_by Right || fail "Right did not go on to the Settings menu"
xdotool key F10
wait_for "the menus to close after F10" all_gone > /dev/null || fail "F10 did not close the menus"
xdotool key alt # readies the Game menu for the next key
menu_by Down || fail "Alt alone and Down did not open the Game menu"
xdotool key Escape
wait_for "the menus to close after Escape" all_gone > /dev/null || fail "Escape did not close the menu"
[ "$(popups_done)" = 0 ] || fail "the compositor closed $(popups_done) menus the game opened"
alive

xdotool key Escape # the title's Escape saves and ends
wait_end "$pid" || fail "Escape on the title did not end the game"
# The place is the one the settings gave: a Wayland client knows none.
place=$(grep -E '^(Left|Top|Width|Height)=' Vantor.Ini | tr '\n' ' ')
[ "$place" = "Left=150 Top=78 Width=395 Height=332 " ] || fail "saved bounds: $place"
[ $status -eq 0 ] || exit 1
echo "native Wayland: title, keys, full screen and back, menus, the saved place"
