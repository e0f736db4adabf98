#!/usr/bin/env bash
# Benchmark of the editor on a transcriber's path (not a test), in the real
# program under a virtual display with an empty configuration: see
# EditorBench.cpp for the steps. Each key is timed from its press through
# the X server until the change is painted, beside a bare rich-text control
# measured in the same run.
# Usage: bench/editor/run-bench.sh [BUILD_FOLDER] [PART...]
#   parts: 8h (an eight-hour transcript, 5,000 turns, 1.9 MB), 10mb (27,400
#   turns), memory (10,000 keys in a long paragraph), and the parts other
#   drivers add: a script bench/editor/part-NAME.sh is run as part NAME
#   with the build folder as its argument. Without parts: 8h 10mb memory and
#   every part-*.sh found.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${MIREL_BUILD_DIR:-$root/build}"
if [ $# -gt 0 ] && [ -d "$1" ]; then build="$1"; shift; fi
parts=("$@")
if [ ${#parts[@]} -eq 0 ]; then
  parts=(8h 10mb memory)
  for script in "$root"/bench/editor/part-*.sh; do
    [ -e "$script" ] && parts+=("$(basename "$script" .sh | sed 's/^part-//')")
  done
fi
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target editor_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
run_driver() {
  rm -rf "$work/cfg" && mkdir -p "$work/cfg/Mirel" "$work/home" "$work/runtime"
  printf 'LANGUAGE=en\r\n' >"$work/cfg/Mirel/prefs.pref"
  HOME="$work/home" XDG_CONFIG_HOME="$work/cfg" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work" \
    MIREL_XVFB_SCREEN=2400x1100x24 "$root/tests/support/with-display.sh" \
    "$build/bin/editor_bench" -p 127.0.0.1:9 2> >(grep -v -e '^$' >&2 || true)
}
echo "editor benchmark, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for part in "${parts[@]}"; do
  case "$part" in
    8h) MIREL_BENCH_TURNS=5000 run_driver ;;
    10mb) MIREL_BENCH_TURNS=27400 run_driver ;;
    memory) MIREL_BENCH_TURNS=5000 MIREL_BENCH_MEMORY_ONLY=1 run_driver ;;
    *) "$root/bench/editor/part-$part.sh" "$build" ;;
  esac
done
