#!/usr/bin/env bash
# Builds the project (if needed) and the formats benchmark against it, then
# prints the save and load times. Usage: run-bench.sh [BUILD_FOLDER]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target mirelcore
g++ -std=c++17 -O2 -I"$root" $(wx-config --cxxflags) "$here/FormatsBench.cpp" \
  "$build/libmirelcore.a" "$build/libmirel_plain.a" \
  $(wx-config --libs richtext,core,base,xml,net) -lsodium -o "$build/formats_bench"
"$build/formats_bench"
