#!/usr/bin/env bash
# Takes a picture of the language chooser as a first start shows it: a copy
# of the built program starts on a private virtual X server with an empty
# configuration folder, the pointer rests on "English" and the chooser's
# part of the screen is saved as PNG. Nothing outside a temporary folder but
# the picture is written.
#
#   tools/screenshot-language-chooser.sh [out.png] [build-dir]
#       (defaults: build/language-chooser.png and build)
#
# Needs xvfb, xdotool and ImageMagick's import (scripts/packages/tests/display.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/language-chooser.png}")
build=$(realpath -m "${2:-$root/build}")
if [ ! -x "$build/bin/mirel" ]; then
  echo "no program in $build/bin: build it first (cmake --build $build --target mirel)" >&2
  exit 1
fi
if [ -z "${MIREL_TEST_DISPLAY:-}" ]; then
  exec "$root/tests/support/with-display.sh" "$0" "$out" "$build"
fi

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# A copy of its own, so that the log it writes beside itself goes too.
mkdir -p "$work/bin" "$work/cfg"
cp "$build/bin/mirel" "$work/bin/"
HOME=$work XDG_CONFIG_HOME=$work/cfg LANG=C.UTF-8 "$work/bin/mirel" >/dev/null 2>&1 &
pid=$!

# The chooser is the program's one visible window narrower than the screen.
window=""
for _ in $(seq 100); do
  for candidate in $(xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$candidate")"
    if [ "$WIDTH" -lt 1280 ]; then
      window=$candidate
      break 2
    fi
  done
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "the language chooser did not appear" >&2
  exit 1
fi
# The buttons stand in a column from x 144, 21 pixels high with 20 between
# them, the last 20 above the bottom edge: "English" is the second of four.
sleep 1
xdotool mousemove $((X + 184)) $((Y + HEIGHT - 113))
sleep 1
mkdir -p "$(dirname "$out")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "$out"
