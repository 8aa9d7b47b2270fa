#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks where the window opens under a real window manager: for each screen size and
# scale factor below, Xvfb with that screen, openbox, and the program; then the frame's
# absolute place from xwininfo (the client's "Absolute upper-left" less _NET_FRAME_EXTENTS,
# as xdotool's geometry is the place inside the frame) against the screen, and a
# screenshot of the whole screen into OUT (default build/placement). Fails when a title bar
# or a frame's edge lies off the screen. Not part of CI.
#
#   scripts/check-placement.sh [PROGRAM [OUT]]    (default build/release/app/orbilux)
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "${1:-build/release/app/orbilux}")
out=${2:-build/placement}
bash scripts/setup.sh placement
[[ -x "$program" ]] || { echo "no program at $program (make run builds it)" >&2; exit 1; }
mkdir -p "$out"

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

# screen size and scale factor
cases=("1366x768 1" "1366x768 1.5" "1366x768 1.75" "1366x768 2" "800x540 1" "640x480 1")
failed=0
for entry in "${cases[@]}"; do
  read -r screen factor <<<"$entry"
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
  DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  sleep 1
  DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$factor "$program" >"$work/program.log" 2>&1 &
  app=$!
  window=
  for _ in $(seq 100); do
    window=$(DISPLAY=$display xdotool search --sync --onlyvisible --name '^Orbilux$' 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.1
  done
  sleep 1 # the window manager's frame and the program's second placing
  info=$(DISPLAY=$display xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/.*Width: *//p' <<<"$info")
  height=$(sed -n 's/.*Height: *//p' <<<"$info")
  # left, right, top, bottom
  read -r left right top bottom < <(DISPLAY=$display xprop -id "$window" _NET_FRAME_EXTENTS |
    sed -n 's/.*= *//p' | tr -d ',')
  frame_x=$((x - left)); frame_y=$((y - top))
  frame_right=$((x + width + right)); frame_bottom=$((y + height + bottom))
  screen_width=${screen%x*}; screen_height=${screen#*x}
  shot="$out/placement-${screen}-${factor}.png"
  DISPLAY=$display import -window root "$shot"
  verdict=ok
  if ((frame_x < 0 || frame_y < 0 || frame_right > screen_width || frame_bottom > screen_height)); then
    verdict="OFF THE SCREEN"
    failed=1
  fi
  printf '%-9s x%-5s client %4dx%-4d at (%d, %d), frame %d %d %d %d, frame (%d, %d)-(%d, %d): %s  %s\n' \
    "$screen" "$factor" "$width" "$height" "$x" "$y" "$left" "$right" "$top" "$bottom" \
    "$frame_x" "$frame_y" "$frame_right" "$frame_bottom" "$verdict" "$shot"
  kill "$app" "$wm" "$xvfb" 2>/dev/null || true
  wait "$app" "$wm" "$xvfb" 2>/dev/null || true
done
exit $failed
