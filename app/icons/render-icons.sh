#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the PNG icons from the trace of the window's first values, on the rounded black
# square of orbilux.svg with the same margin. Needs ImageMagick's convert:
#   app/icons/render-icons.sh build/release/app/orbilux-render
# The lines of the trace lie a pixel or two apart, so shrinking the picture turns them
# grey; the small sizes lift the greys more to keep the shape readable.
set -euo pipefail

render=$1
icons=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$render" --png "$scratch/trace.png" 300 150 0 135 1 1 100 50 0 45 16.05 1 >/dev/null

for size in 32 48 64 128 256; do
  inner=$((size * 228 / 256))
  radius=$((size * 36 / 256))
  if ((size <= 64)); then levels=0%,55%,1.6; else levels=0%,65%,1.2; fi
  convert "$scratch/trace.png" -colorspace Gray -trim +repage \
    -gravity center -background black -extent 582x582 \
    -filter Lanczos -resize "${inner}x${inner}" -level "$levels" -extent "${size}x${size}" \
    \( -size "${size}x${size}" xc:black -fill white \
       -draw "roundrectangle 0,0,$((size - 1)),$((size - 1)),$radius,$radius" \) \
    -alpha off -compose CopyOpacity -composite -strip "$icons/orbilux-$size.png"
done
