#!/usr/bin/env bash
# Builds the editor and its jobs' benchmark, then prints, for a two-hour
# transcript, how long search, replace-all and the stamp conversion take and
# the longest time each held up the event loop (the target is 100 ms).
# Usage: run-bench.sh [BUILD_FOLDER]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target editorjobs_bench
"$root/tests/support/with-display.sh" "$build/bin/editorjobs_bench"
