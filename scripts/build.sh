#!/usr/bin/env bash
# Configures and builds everything, tests and benchmarks included, into build/
# (or $MIREL_BUILD_DIR). Extra arguments go to cmake's configure step.
# Parallel jobs: $CMAKE_BUILD_PARALLEL_LEVEL, else every core.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MIREL_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DMIREL_BUILD_TESTS=ON -DMIREL_BUILD_BENCHMARKS=ON "$@"
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
