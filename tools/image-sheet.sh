#!/usr/bin/env bash
# Shows every built-in picture as the program has it: the XPM files of
# app/images/ (compiled in as they stand), twice enlarged, with the mask
# colour (255,0,204) transparent, once on the dialogs' grey and once on the
# dark background, side by side in one PNG.
#
#   tools/image-sheet.sh [out.png]        (default: build/image-sheet.png)
#
# Needs ImageMagick's montage (scripts/packages/tests/display.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/image-sheet.png}
mkdir -p "$(dirname "$out")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sheet() {  # background colour, output
  montage "$root"/app/images/*.xpm -transparent '#FF00CC' -filter point -resize 200% \
    -background "$1" -geometry +6+6 -tile 8x "$2"
}
sheet '#CFCFCF' "$work/grey.png"
sheet '#3C434C' "$work/dark.png"
montage "$work/grey.png" "$work/dark.png" -background '#CFCFCF' -geometry +0+0 -tile 2x1 "$out"
echo "$out"
