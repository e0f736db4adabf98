#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite. GUI tests
# start their own virtual X servers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MIREL_BUILD_DIR:-$root/build}"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
