#!/usr/bin/env bash
# Builds the project (if needed) and the editor benchmark against it, then
# runs it under a virtual display and prints the figures.
# Usage: run-bench.sh [BUILD_FOLDER]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target mirelcore
g++ -std=c++17 -O2 -I"$root" $(wx-config --cxxflags) $(pkg-config --cflags gtk+-3.0) \
  "$here/EditorBench.cpp" "$build/libmirelcore.a" \
  $(wx-config --libs richtext,media,html,xml,net,adv,core,base) \
  $(pkg-config --libs gtk+-3.0 x11 libsodium) -ldl -o "$build/editor_bench"
"$root/tests/support/with-display.sh" "$build/editor_bench"
