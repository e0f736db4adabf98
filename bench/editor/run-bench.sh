#!/usr/bin/env bash
# Benchmark of the editor (not a test): the time-stamp key and a typed key,
# each until painted, on a two-hour transcript in a real window under a
# virtual display, then the load, a change of width and a key on an
# eight-hour and a 10 MB transcript. Usage: bench/editor/run-bench.sh
# [BUILD_FOLDER] [--long] (--long: only the long transcripts)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-${MIREL_BUILD_DIR:-$root/build}}"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target editor_bench >/dev/null
"$root/tests/support/with-display.sh" "$build/bin/editor_bench" ${2:-} 2> >(grep -v Gtk-CRITICAL >&2)
