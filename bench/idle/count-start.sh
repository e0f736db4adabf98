#!/usr/bin/env bash
# Counts the instructions of a start, from the exec until the first call
# after the first paint (valgrind --tool=callgrind), of the program with its
# main window, of the program with an empty configuration (the first start's
# language chooser) and of the idle reference, in a build that ends all
# three there (MIREL_BENCH_EXIT_AFTER_FIRST_PAINT). Unlike the wall-clock
# start, the count hardly moves with the machine's load. The font and
# GStreamer caches are filled by a first start of each before counting.
# Usage: bench/idle/count-start.sh [COUNT_BUILD_FOLDER] [RUNS]
#   (defaults: build-count, 1 count each); the profiles stay in the folder
#   (start-program.N.out, start-chooser.N.out, start-reference.N.out) for
#   callgrind_annotate.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-count}"
runs="${2:-1}"
export LC_ALL=C
[ -f "$build/build.ninja" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIREL_BUILD_TESTS=OFF \
    -DMIREL_BENCH_EXIT_AFTER_FIRST_PAINT=ON >/dev/null
cmake --build "$build" --target mirel idle_reference >/dev/null
export build runs

count() {
  set -euo pipefail
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/home"
  run() {  # run <lang|empty> <output file or -> <command...>
    local kind=$1 out=$2 cfg
    shift 2
    cfg=$(mktemp -d "$work/cfg.XXXX")
    mkdir -p "$cfg/Mirel" "$cfg/runtime"
    [[ "$kind" == lang ]] && printf 'LANGUAGE=en\r\n' >"$cfg/Mirel/prefs.pref"
    if [[ "$out" == - ]]; then
      HOME="$work/home" XDG_CONFIG_HOME="$cfg" XDG_RUNTIME_DIR="$cfg/runtime" "$@" >/dev/null 2>&1
    else
      HOME="$work/home" XDG_CONFIG_HOME="$cfg" XDG_RUNTIME_DIR="$cfg/runtime" \
        valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
      sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out"
    fi
  }
  run lang - "$build/bin/idle_reference"
  run lang - "$build/bin/mirel"
  echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
  for ((i = 1; i <= runs; i++)); do
    ref=$(run lang "$build/start-reference.$i.out" "$build/bin/idle_reference")
    program=$(run lang "$build/start-program.$i.out" "$build/bin/mirel")
    chooser=$(run empty "$build/start-chooser.$i.out" "$build/bin/mirel")
    printf 'start to the first paint, count %s: reference %s, program %s instructions (%s x), ' \
      "$i" "$ref" "$program" "$(echo "scale=3; $program / $ref" | bc -l)"
    printf 'empty configuration (the language chooser) %s (%s x)\n' \
      "$chooser" "$(echo "scale=3; $chooser / $ref" | bc -l)"
  done
}
export -f count
"$root/tests/support/with-display.sh" bash -c count
