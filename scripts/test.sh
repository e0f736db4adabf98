#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite. GUI tests
# start their own virtual X servers.
#
#   ./scripts/test.sh             the normal build in build/ (or $MIREL_BUILD_DIR)
#   ./scripts/test.sh --sanitize  a build with AddressSanitizer and
#                                 UndefinedBehaviorSanitizer in build-sanitize/
#                                 (or $MIREL_BUILD_DIR); any report fails its test
#
# Jobs: $CMAKE_BUILD_PARALLEL_LEVEL for the build, $CTEST_PARALLEL_LEVEL for the
# tests, else every core for each.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi
if [ $# -gt 0 ]; then
  echo "usage: $0 [--sanitize]" >&2
  exit 2
fi
export LANG=C.UTF-8 LC_ALL=C.UTF-8
"$root/scripts/install-deps.sh" tests
if [ $sanitize = 1 ]; then
  export MIREL_BUILD_DIR="${MIREL_BUILD_DIR:-$root/build-sanitize}"
  "$root/scripts/build.sh" -DMIREL_SANITIZE=ON
  supp="$root/tests/support/sanitizers"
  # Leaks are reported at exit, and only the system libraries' own are
  # suppressed; an UndefinedBehaviorSanitizer report ends the process, so the
  # test fails. Allocation stacks are unwound fully (the system libraries
  # have no frame pointers), and GLib's slice allocator hands every block to
  # malloc, so that a GObject we forget to unref is seen as a leak.
  export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export G_SLICE=always-malloc
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
else
  "$root/scripts/build.sh"
fi
cd "${MIREL_BUILD_DIR:-$root/build}"
ctest --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 600
