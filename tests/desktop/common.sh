# Shared by the desktop checks, the picture scripts and bench/desktop_cpu.sh:
# a work folder removed at the end with every process the check started, a
# HOME and XDG folders of the check's own, a copy of the data folder, the one
# place Xvfb and the window managers are started, and waits that wait for a
# state of the window or of the game with a deadline, saying on failure what
# they waited for and what they saw. Source it after setting `data`.
work=$(mktemp -d)
pids=()
groups=() # process groups: a window manager with the helpers it brought
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for g in "${groups[@]}"; do kill -- "-$g" 2>/dev/null || true; done
  # Gone before the next check takes the display again.
  for p in "${pids[@]}" "${groups[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy
# Nothing the check starts shares settings, caches or a session bus with the
# user's own programs or with another check running at the same time.
mkdir -p "$work/home/.config" "$work/home/.cache" "$work/home/.local/share" \
  "$work/home/.local/state" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
  XDG_DATA_HOME=$work/home/.local/share XDG_STATE_HOME=$work/home/.local/state \
  XDG_RUNTIME_DIR=$work/runtime
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XDG_SESSION_ID XDG_SESSION_TYPE WAYLAND_DISPLAY
# The game talks X to the check's own server, even from a Wayland session.
export QT_QPA_PLATFORM=xcb
[ -z "${data:-}" ] || cp -r "$data" "$work/data"

# How long any one wait may take: long enough for a machine that is busy
# with other work, short enough that a real fault is soon told.
deadline=${VANTOR_DEADLINE:-60}

# wait_for WHAT PROBE [ARGS...]: runs PROBE until it succeeds, then prints
# what it printed. After the deadline it says what it waited for and what
# the probe saw last, and fails.
wait_for() {
  local what=$1 seen="" end=$((SECONDS + deadline))
  shift
  while :; do
    if seen=$("$@" 2>&1); then
      [ -z "$seen" ] || echo "$seen"
      return 0
    fi
    if [ $SECONDS -ge $end ]; then
      echo "waited $deadline s for $what; saw: ${seen:-nothing}" >&2
      return 1
    fi
    sleep 0.05 # the pace of polling, not a wait of its own
  done
}

# start_xvfb [WxH]: an X server on a display no one else has: the first free
# one of VANTOR_DISPLAYS, or, with none given or all of them taken, the first
# free one the server finds itself. The server takes the display itself (so
# two runs never get the same one) and says on -displayfd when it accepts
# connections. Sets DISPLAY.
start_xvfb() {
  local screen=${1:-1280x1024} n
  mkfifo "$work/displayfd"
  for n in ${VANTOR_DISPLAYS:-} any; do
    try_xvfb "$screen" "$n" && return 0
  done
  echo "no X server would start; the last said: $(tail -3 "$work/xvfb.log")" >&2
  return 1
}
try_xvfb() { # WxH N|any
  local shown="" display=()
  [ "$2" = any ] || display=(":$2")
  # -noreset: by default the server starts afresh whenever its last client
  # leaves (a game that ended, a probe done before the manager connected),
  # and refuses connections meanwhile; the next game or manager then fails
  # to open the display, the more often the busier the machine.
  Xvfb "${display[@]}" -screen 0 "$1x24" -nolisten tcp -noreset -displayfd 3 \
    3> "$work/displayfd" > "$work/xvfb.log" 2>&1 &
  local xvfb=$!
  # The answer comes when it is ready, or nothing once it has given up.
  read -r -t "$deadline" shown < "$work/displayfd" || true
  if [ -n "$shown" ] && { [ "$2" = any ] || [ "$shown" = "$2" ]; }; then
    pids+=($xvfb)
    export DISPLAY=:$shown
    return 0
  fi
  kill "$xvfb" 2> /dev/null || true
  wait "$xvfb" 2> /dev/null || true
  return 1
}

# The window manager's own window, once it runs: the root's
# _NET_SUPPORTING_WM_CHECK names a window that names itself the same way.
wm_ready() {
  local root child
  kill -0 "${groups[-1]}" 2> /dev/null || { echo "it ended: $(tail -5 "$work/wm.log")"; return 1; }
  root=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1) || { echo "$root"; return 1; }
  child=$(grep -oE '0x[0-9a-f]+' <<< "$root") || { echo "root: $root"; return 1; }
  [ "$(xprop -id "$child" _NET_SUPPORTING_WM_CHECK 2>&1 | grep -oE '0x[0-9a-f]+')" = "$child" ] ||
    { echo "root: $root; its window: $(xprop -id "$child" _NET_SUPPORTING_WM_CHECK 2>&1)"; return 1; }
}

# start_wm openbox|icewm|xfwm4: starts it on the display and waits until it
# manages the screen. A check asking for one that is not installed is
# skipped (exit 77).
start_wm() {
  local wm=$1
  command -v "$wm" > /dev/null || { echo "$wm is missing: skipped"; exit 77; }
  case $wm in
    openbox) setsid openbox --sm-disable > "$work/wm.log" 2>&1 & ;;
    icewm) setsid icewm > "$work/wm.log" 2>&1 & ;;
    xfwm4) # its settings come over a session bus of its own
      command -v dbus-run-session > /dev/null || { echo "dbus-run-session is missing: skipped"; exit 77; }
      setsid dbus-run-session -- xfwm4 --compositor=off --sm-client-disable > "$work/wm.log" 2>&1 & ;;
    *) echo "unknown window manager $wm"; return 1 ;;
  esac
  groups+=($!)
  wait_for "$wm to manage the screen" wm_ready > /dev/null ||
    {
      echo "$wm said: $(tail -5 "$work/wm.log")"
      ps -o pid,stat,etime,args -g "${groups[-1]}" || true
      xdpyinfo > /dev/null 2>&1 && echo "the X server $DISPLAY answers" ||
        echo "the X server $DISPLAY does not answer: $(xdpyinfo 2>&1 | head -2)"
      return 1
    }
}
start_openbox() { start_wm openbox; }

# The client area of a window on the screen: "X,Y WxH".
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /^ *Width/{w=$2} /^ *Height/{h=$2} END{print x "," y " " w "x" h}'
}
screen_geometry() { echo "0,0 $(xdpyinfo | awk '/dimensions:/ && !s {s = $2} END {print s}')"; }

# The frame's margins as the window manager announced them: "left right top
# bottom", 0 0 0 0 when it announced none.
margins() {
  xprop -id "$1" _NET_FRAME_EXTENTS | grep -oE '[0-9]+, [0-9]+, [0-9]+, [0-9]+' | tr -d ',' ||
    echo 0 0 0 0
}

# Prints the client area once it is WANT; fails with what it is.
is_geometry() {
  local now
  now=$(client_geometry "$1")
  echo "$now"
  [ "$now" = "$2" ]
}
geometry_is() { # ID WANT: waits for the window's client area to be WANT
  wait_for "the window's client area to be $2" is_geometry "$1" "$2"
}
# The client area that saved outer bounds "L T W H" give inside the frame's
# margins, once the window manager has framed the window (or there is none).
placed_at() {
  local id=$1 l t w h ml mr mt mb now want
  read -r l t w h <<< "$2"
  read -r ml mr mt mb <<< "$(margins "$id")"
  want="$((l + ml)),$((t + mt)) $((w - ml - mr))x$((h - mt - mb))"
  now=$(client_geometry "$id")
  echo "$now (want $want from margins $ml $mr $mt $mb)"
  [ "$now" = "$want" ]
}
geometry_placed() { # ID "L T W H": waits for the window to stand at those bounds
  wait_for "the window at its saved bounds $2" placed_at "$1" "$2" > /dev/null
}

# The window's _NET_WM_STATE holds full screen (yes) or not (no).
wm_state_full() {
  local state
  state=$(xprop -id "$1" _NET_WM_STATE 2>&1)
  echo "$state"
  case $state in *_NET_WM_STATE_FULLSCREEN*) [ "$2" = yes ] ;; *) [ "$2" = no ] ;; esac
}

find_game_window() {
  xdotool search --onlyvisible --name '^Vantor v1\.09$' 2> /dev/null | head -1 | grep .
}
game_window() { # prints the game's window id once it is mapped
  wait_for "the game's window to be mapped" find_game_window
}

# The game's open menus: mapped windows that are menus, "none" when none is.
shown_menus() {
  local id found=""
  for id in $(xdotool search --onlyvisible --class '' 2> /dev/null); do
    [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2> /dev/null) == *MENU* ]] &&
      found+="$id:$(client_geometry "$id") "
  done
  echo "${found:-none}"
}
menu_open() { local m; m=$(shown_menus); echo "$m"; [ "$m" != none ] && [ "$m" != "${1:-}" ]; }
menu_closed() { local m; m=$(shown_menus); echo "$m"; [ "$m" = none ]; }
menus_shown() { # [BEFORE]: waits for a menu to show (another than BEFORE)
  wait_for "a menu to show${1:+ other than $1}" menu_open "${1:-}"
}
menus_gone() { wait_for "the menus to close" menu_closed > /dev/null; }

# The game's recording (--record FILE) is written as each event is handled:
# how many lines in it are LINE.
count_lines() { grep -cxF -- "$2" "$1" 2> /dev/null || true; }
has_lines() { # FILE LINE COUNT: the file holds at least COUNT such lines
  local n
  n=$(count_lines "$1" "$2")
  echo "${n:-0} lines \"$2\""
  [ "${n:-0}" -ge "$3" ]
}
# Waits until the game has handled one more LINE than it had when BEFORE was
# counted: recorded FILE LINE BEFORE.
recorded() {
  wait_for "the game to handle \"$2\" (line $(($3 + 1)) of its kind in the recording)" \
    has_lines "$1" "$2" "$(($3 + 1))" > /dev/null
}

ended() { if kill -0 "$1" 2> /dev/null; then echo "still running"; return 1; fi; }
wait_end() { # waits for a process to end; ends it and fails at the deadline
  local status=0
  wait_for "process $1 to end" ended "$1" > /dev/null || { kill "$1" 2> /dev/null || true; status=1; }
  wait "$1" 2> /dev/null || true
  return $status
}
not_geometry() { ! is_geometry "$1" "$2"; }

# start_weston RUNTIME_DIR BACKEND [OPTIONS...]: weston with the backend
# ("headless", or "x11" inside the X server of DISPLAY), its socket
# "vantor" in RUNTIME_DIR (a short path, as a socket's name must be), once
# it takes clients. Sets WAYLAND_DISPLAY and XDG_RUNTIME_DIR (the game stays
# on X until QT_QPA_PLATFORM says otherwise).
start_weston() {
  local run=$1 backend=$2
  shift 2
  chmod 700 "$run"
  export XDG_RUNTIME_DIR=$run
  weston --backend="$backend-backend.so" --width=1280 --height=1024 --use-pixman \
    --socket=vantor --idle-time=0 "$@" > "$work/weston.log" 2>&1 &
  pids+=($!)
  wait_for "weston's socket" weston_up "$!" "$run/vantor" > /dev/null
  export WAYLAND_DISPLAY=vantor
}
weston_up() {
  kill -0 "$1" 2> /dev/null || { echo "it ended: $(tail -5 "$work/weston.log")"; return 1; }
  [ -S "$2" ] || { echo "no socket $2 yet"; return 1; }
}

# The game from its title into play, as a player gets there: "x" for the code
# entry, Enter for the landscape's preview, "x" again to play. REC is the
# game's recording (--record); each key waits for the game to take the last.
play_from_title() {
  local rec=$1
  recorded "$rec" "t 2" 0
  xdotool key x
  recorded "$rec" "t 6" 0 # the code entry
  xdotool key Return
  recorded "$rec" "t 5" 0 # the preview
  xdotool key x
  recorded "$rec" "t 0" 0 # play
}
