# SPDX-License-Identifier: MIT
# Sourced by the scripts and tests that need an X server, and a window manager.
# start_xvfb SIZE LOG starts Xvfb with a screen of SIZE (such as 1366x768) on a display number the server chooses itself
# (-displayfd), so that no other user's display is ever taken; it returns once the server
# takes connections, with DISPLAY exported and the server's process in xvfb_pid.
start_xvfb() {
  local size=$1 log=$2 number fifo
  fifo=$(mktemp -u)
  mkfifo -m 600 "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >"$log" 2>&1 &
  xvfb_pid=$!
  # Xvfb writes the number once it is ready, and closes the pipe unwritten if it fails.
  if ! read -r number <"$fifo"; then
    rm -f "$fifo"
    echo "Xvfb did not start: $(cat "$log")" >&2
    return 1
  fi
  rm -f "$fifo"
  export DISPLAY=:$number
}

# start_openbox LOG starts openbox on DISPLAY and returns once it manages the screen: a
# window mapped while it starts up may be lost by it, and never shown.
start_openbox() {
  local log=$1
  openbox >"$log" 2>&1 &
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "openbox did not start: $(cat "$log")" >&2
  return 1
}
