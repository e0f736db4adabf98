#!/usr/bin/env bash
# Installs what building and running Mirel needs, builds the program and its
# waveform library alone into build-program/ (or $MIREL_PROGRAM_BUILD_DIR) and
# starts it, optionally with a media file:
#
#   ./scripts/run.sh [media]
#
# The folder is configured once; a later start only asks ninja whether
# anything changed (ninja configures again by itself when a CMake file did).
# Parallel jobs: $CMAKE_BUILD_PARALLEL_LEVEL, else every core.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MIREL_PROGRAM_BUILD_DIR:-$root/build-program}"
"$root/scripts/install-deps.sh" program
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DMIREL_BUILD_TESTS=OFF -DMIREL_BUILD_BENCHMARKS=OFF
fi
ninja -C "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" mirel peakra
exec "$build/bin/mirel" "$@"
