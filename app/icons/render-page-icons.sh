#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the web page's install icons from orbilux.svg with librsvg's rsvg-convert, kept
# grey (and so half the bytes) by ImageMagick's convert: the
# icon as it is at 192 and 512 pixels, and a maskable 512 whose black fills the whole square
# and whose trace keeps within the middle circle (four fifths of the side) that every
# launcher's mask leaves whole.
#   app/icons/render-page-icons.sh
set -euo pipefail

icons=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# SVG to a PNG of `size` pixels, grey with alpha (PNG colour type 4) or grey alone (0).
render() {
  local svg=$1 size=$2 colour_type=$3 png=$4
  rsvg-convert --width "$size" --height "$size" "$svg" |
    convert png:- -strip -colorspace Gray -define png:color-type="$colour_type" "$png"
}

for size in 192 512; do
  render "$icons/orbilux.svg" "$size" 4 "$icons/orbilux-$size.png"
done

# The icon nested, shrunk about the centre, on a black square without rounded corners.
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
  echo '<rect width="256" height="256" fill="#000"/>'
  echo '<g transform="translate(128 128) scale(0.8) translate(-128 -128)">'
  sed '/^<?xml/d' "$icons/orbilux.svg"
  echo '</g></svg>'
} >"$scratch/maskable.svg"
render "$scratch/maskable.svg" 512 0 "$icons/orbilux-maskable-512.png"
