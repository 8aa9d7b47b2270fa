#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks where the window opens under a real window manager: for each screen size and
# scale factor below, Xvfb with that screen, openbox and the program, twice: with openbox
# running before the program starts, and with openbox started only once the window is on
# the screen, as at a login where the window manager comes up late. Then the frame's
# absolute place from xwininfo (the client's "Absolute upper-left" less _NET_FRAME_EXTENTS,
# as xdotool's geometry is the place inside the frame) against the screen, and a
# screenshot of the whole screen into OUT (default build/placement). Fails when a title bar
# or a frame's edge lies off the screen, or the frame is not centred on it (the program
# places it again once the frame is known; it is waited for up to ten seconds). REPEAT (1)
# runs every case that many times. CI runs it (the test WindowPlacement).
#
#   scripts/check-placement.sh [PROGRAM [OUT]]    (default build/release/app/orbilux)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-display.sh

program=$(realpath "${1:-build/release/app/orbilux}")
out=${2:-build/placement}
repeat=${REPEAT:-1}
bash scripts/setup.sh placement
[[ -x "$program" ]] || { echo "no program at $program (make run builds it)" >&2; exit 1; }
mkdir -p "$out"

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

# The frame's place and the verdict, once the window manager has framed the window: the
# frame's left, top, right and bottom, and whether it is on the screen and centred on it.
measure() {
  local window=$1 screen_width=$2 screen_height=$3 info x y width height left right top bottom
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/.*Width: *//p' <<<"$info")
  height=$(sed -n 's/.*Height: *//p' <<<"$info")
  # left, right, top, bottom
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
    sed -n 's/.*= *//p' | tr -d ',')
  [[ -n ${bottom:-} ]] || return 1
  frame_x=$((x - left)) frame_y=$((y - top))
  frame_right=$((x + width + right)) frame_bottom=$((y + height + bottom))
  client="client ${width}x$height at ($x, $y), frame $left $right $top $bottom"
  local centre_x=$(((screen_width - (frame_right - frame_x)) / 2))
  local centre_y=$(((screen_height - (frame_bottom - frame_y)) / 2))
  ((centre_x < 0)) && centre_x=0
  ((centre_y < 0)) && centre_y=0
  if ((frame_x < 0 || frame_y < 0 || frame_right > screen_width || frame_bottom > screen_height)); then
    verdict="OFF THE SCREEN"
  elif ((frame_x - centre_x > 1 || centre_x - frame_x > 1 || frame_y - centre_y > 1 || centre_y - frame_y > 1)); then
    verdict="NOT CENTRED (centred: $centre_x, $centre_y)"
  else
    verdict=ok
  fi
}

# screen size and scale factor
cases=("1366x768 1" "1366x768 1.5" "1366x768 1.75" "1366x768 2" "800x540 1" "640x480 1")
failed=0
for ((round = 1; round <= repeat; ++round)); do
  for entry in "${cases[@]}"; do
    for wm in first late; do
      read -r screen factor <<<"$entry"
      screen_width=${screen%x*} screen_height=${screen#*x}
      start_xvfb "$screen" "$work/xvfb.log"
      [[ $wm == first ]] && start_openbox "$work/openbox.log"
      QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$factor "$program" >"$work/program.log" 2>&1 &
      app=$!
      window=$(xdotool search --sync --onlyvisible --name '^Orbilux$' 2>/dev/null | head -1)
      [[ $wm == late ]] && start_openbox "$work/openbox.log"
      # The window manager's frame, and the program's placing for it.
      verdict="NOT FRAMED" client= frame_x=0 frame_y=0 frame_right=0 frame_bottom=0
      for _ in $(seq 100); do
        measure "$window" "$screen_width" "$screen_height" && [[ $verdict == ok ]] && break
        sleep 0.1
      done
      shot="$out/placement-${screen}-${factor}-wm-$wm.png"
      import -window root "$shot"
      [[ $verdict == ok ]] || failed=1
      printf '%-9s x%-5s wm %-5s %s, frame (%d, %d)-(%d, %d): %s  %s\n' \
        "$screen" "$factor" "$wm" "$client" "$frame_x" "$frame_y" "$frame_right" "$frame_bottom" \
        "$verdict" "$shot"
      kill $(jobs -p) 2>/dev/null || true
      wait 2>/dev/null || true
    done
  done
done
exit $failed
