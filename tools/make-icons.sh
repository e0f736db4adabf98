#!/usr/bin/env bash
# Makes the program's icons for the hicolor theme (desktop/icons/<N>x<N>/mirel.png)
# from its own picture, app/images/dialog_logo.xpm: the mask colour #FF00CC
# turns transparent, the picture is centred on a square and scaled.
# Needs ImageMagick's convert (scripts/packages/tests/display.txt). Run it
# again when the picture changes and commit the result.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source="$root/app/images/dialog_logo.xpm"
for size in 16 24 32 48 64 128 256; do
  out="$root/desktop/icons/${size}x${size}/mirel.png"
  mkdir -p "$(dirname "$out")"
  convert "$source" -transparent '#FF00CC' -background none -gravity center -extent 68x68 \
    -filter Lanczos -resize "${size}x${size}" -strip "PNG32:$out"
done
