#!/usr/bin/env bash
# Benchmark of the waveform view (not a test): a 1-hour cached waveform from
# the start of its load to the painted view, and the cost of one 40 ms
# position tick while the view follows playback, at every zoom.
# Usage: bench/waveform/run-bench.sh [loads] [ticks]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${MIREL_BUILD_DIR:-$root/build}"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target waveform_bench >/dev/null
LC_ALL=C "$root/tests/support/with-display.sh" "$build/bin/waveform_bench" "${1:-7}" "${2:-500}"
