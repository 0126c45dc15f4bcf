# Shared by the desktop checks: a work folder removed at the end with every
# process the check started, a copy of the data folder, openbox on request,
# and the game's window once it is mapped. Source it after setting `data`.
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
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
