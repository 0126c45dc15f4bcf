# Shared by the desktop checks: a work folder removed at the end with every
# process the check started, a copy of the data folder, openbox on request,
# and the game's window once it is mapped. Source it after setting `data`.
work=$(mktemp -d)
pids=()
groups=() # process groups: a window manager with the helpers it brought
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for g in "${groups[@]}"; do kill -- "-$g" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy
cp -r "$data" "$work/data"

start_openbox() {
  openbox --sm-disable > "$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do wmctrl -m > /dev/null 2>&1 && return 0; sleep 0.1; done
  echo "openbox did not start"
  return 1
}

# Starts a window manager on the display: openbox, icewm or xfwm4. A check
# asking for one that is not installed is skipped (exit 77).
start_wm() {
  local wm=$1
  command -v "$wm" > /dev/null || { echo "$wm is missing: skipped"; exit 77; }
  case $wm in
    openbox) setsid openbox --sm-disable > "$work/wm.log" 2>&1 & ;;
    icewm) setsid icewm > "$work/wm.log" 2>&1 & ;;
    xfwm4) # its settings come over a session bus of its own
      command -v dbus-run-session > /dev/null || { echo "dbus-run-session is missing: skipped"; exit 77; }
      setsid dbus-run-session -- xfwm4 --compositor=off > "$work/wm.log" 2>&1 & ;;
    *) echo "unknown window manager $wm"; return 1 ;;
  esac
  groups+=($!)
  for _ in $(seq 100); do wmctrl -m > /dev/null 2>&1 && return 0; sleep 0.1; done
  echo "$wm did not start"
  return 1
}

# The client area of a window on the screen: "X,Y WxH".
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /^ *Width/{w=$2} /^ *Height/{h=$2} END{print x "," y " " w "x" h}'
}

# Waits until the window's client area holds still (the same twice, 0.2 s
# apart) and, with a second argument, is that; prints it. Gives up after
# five seconds and prints what it was then.
settled_geometry() {
  local id=$1 want=${2:-} last="" now
  for _ in $(seq 25); do
    now=$(client_geometry "$id")
    if [ "$now" = "$last" ] && { [ -z "$want" ] || [ "$now" = "$want" ]; }; then break; fi
    last=$now
    sleep 0.2
  done
  echo "$now"
}

game_window() { # prints the game's window id once it is mapped
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name '^Vantor v1\.09$' 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

wait_end() { # waits up to ten seconds for a process, then ends it
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
