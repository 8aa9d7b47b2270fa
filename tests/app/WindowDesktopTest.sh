#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# WindowDesktopTest.sh PROGRAM SCRATCH
#
# The built window program under openbox on Xvfb, started as a desktop starts it. A picture
# without a recipe, opened as a file manager opens it, opens the window with the error box
# over it; a window geometry larger than any screen (Qt's -qwindowgeometry) opens a window no
# larger than the screen, which paints and closes normally. Writes only under SCRATCH.
set -euo pipefail
program=$1 scratch=$2
source "$(dirname "$0")/../../scripts/xvfb-display.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in Xvfb openbox xdotool xprop xwininfo convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
rm -rf "$scratch"
mkdir -p "$scratch/home"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_RUNTIME_DIR=$scratch/home/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
start_xvfb 1024x768 "$scratch/xvfb.log"
start_openbox "$scratch/openbox.log"
export QT_QPA_PLATFORM=xcb
# A sanitizer build checks for leaks at the normal end below: the libraries' own are not the
# program's.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/desktop-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The program's visible windows named Orbilux of the given _NET_WM_WINDOW_TYPE, waited for
# while the program runs.
wait_for_window() {
  local app=$1 type=$2 window
  for _ in $(seq 200); do
    kill -0 "$app" 2>/dev/null || { wait "$app" || true; return 1; }
    for window in $(xdotool search --onlyvisible --name '^Orbilux$' 2>/dev/null); do
      xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_$type" &&
        { echo "$window"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

convert -size 8x6 xc:black "$scratch/plain.png"
"$program" "$scratch/plain.png" >"$scratch/plain.log" 2>&1 &
app=$!
wait_for_window "$app" NORMAL >/dev/null || fail "no window for a picture without a recipe: $(cat "$scratch/plain.log")"
wait_for_window "$app" DIALOG >/dev/null || fail "no error box over the window: $(cat "$scratch/plain.log")"
import -window root "$scratch/plain-box.png"
kill "$app"
wait "$app" 2>/dev/null || true

"$program" -qwindowgeometry 99999x99999 >"$scratch/huge.log" 2>&1 &
app=$!
window=$(wait_for_window "$app" NORMAL) || fail "no window at -qwindowgeometry 99999x99999: $(cat "$scratch/huge.log")"
read -r width height <<<"$(xwininfo -id "$window" | sed -n 's/.*\(Width\|Height\): *//p' | tr '\n' ' ')"
((width <= 1024 && height <= 768)) || fail "a window of ${width}x$height on a screen of 1024x768"
import -window root "$scratch/huge.png"
# Alt+F4 asked again every two seconds: on a loaded machine the window manager may not have
# given the window the focus yet (xdotool's --sync can wait for ever for it).
for attempt in $(seq 10); do
  xdotool windowactivate "$window" key alt+F4 2>/dev/null || true
  for _ in $(seq 20); do
    kill -0 "$app" 2>/dev/null || break 2
    sleep 0.1
  done
  ((attempt < 10)) || { kill "$app"; fail "the window at -qwindowgeometry 99999x99999 did not close on Alt+F4"; }
done
status=0
wait "$app" || status=$?
((status == 0)) || fail "closed at -qwindowgeometry 99999x99999, it ended with status $status: $(cat "$scratch/huge.log")"
rm -rf "$scratch"
echo "ok"
