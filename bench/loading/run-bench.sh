#!/usr/bin/env bash
# Benchmark of opening long transcripts (not a test): an eight-hour one
# (5,000 speaker turns of a bold label, 56 words and a stamp, 1.9 MB of RTF)
# and a 10 MB one (27,400 turns), each opened in the real program from the
# recent-files popup in a 1000 x 700 window, until the text is painted, and
# the process's memory once the window has been idle for a second. Each run
# of the program is paired with one of the reference: a bare frame with one
# rich-text control that loads the same text through the toolkit's own XML
# handler. Every run is a process of its own, under a virtual display.
#
# Usage: bench/loading/run-bench.sh [--before COMMIT] [runs]
#   --before COMMIT  also builds this benchmark on the code of COMMIT (in
#                    build/loading-before/) and prints its figures beside
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${MIREL_BUILD_DIR:-$root/build}"
before=""
if [[ "${1:-}" == "--before" ]]; then
  before="$2"
  shift 2
fi
runs="${1:-3}"
export LC_ALL=C.UTF-8

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target loading_bench mirel >/dev/null
drivers=("after:$build/bin/loading_bench")
if [[ -n "$before" ]]; then
  old="$build/loading-before"
  rm -rf "$old/src"
  mkdir -p "$old/src"
  git -C "$root" archive "$before" | tar -x -C "$old/src"
  # The driver of today, on the code of then.
  mkdir -p "$old/src/bench/loading"
  cp "$root/bench/loading/CMakeLists.txt" "$root/bench/loading/LoadingBench.cpp" "$old/src/bench/loading/"
  grep -q 'bench/loading' "$old/src/CMakeLists.txt" ||
    sed -i 's|^add_subdirectory(bench/editor)$|&\nadd_subdirectory(bench/loading)|' "$old/src/CMakeLists.txt"
  [ -f "$old/build/build.ninja" ] ||
    cmake -S "$old/src" -B "$old/build" -G Ninja -DMIREL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$old/build" --target loading_bench -j4 >/dev/null
  drivers=("before:$old/build/bin/loading_bench" "${drivers[@]}")
fi

fixtures="$build/bench-fixtures"
mkdir -p "$fixtures"
for turns in 5000 27400; do
  [[ -s "$fixtures/transcript-$turns.rtf" ]] ||
    "$root/tests/support/with-display.sh" "$build/bin/loading_bench" write "$turns" "$fixtures/transcript-$turns.rtf"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One process: prints its key=value lines. A fresh configuration each time,
# whose recent list holds the transcript.
one() {
  local driver="$1" mode="$2" file="$3" turns="$4"
  rm -rf "$work/cfg" && mkdir -p "$work/cfg/Mirel" "$work/home" "$work/runtime"
  printf 'LANGUAGE=en\r\nLAST_TRANSCRIPT_1=%s\r\n' "$file" >"$work/cfg/Mirel/prefs.pref"
  cat "$file" >/dev/null  # from the page cache, as a file opened before
  HOME="$work/home" XDG_CONFIG_HOME="$work/cfg" XDG_RUNTIME_DIR="$work/runtime" NO_AT_BRIDGE=1 \
    "$driver" "$mode" "$file" "$turns" 2>>"$work/stderr" || echo "failed=1"
}
export -f one
export work

field() { sed -n "s/^$1=//p"; }
range() {  # lowest-highest of the numbers on standard input
  sort -g | sed -n '1p;$p' | paste -sd' ' | awk '{ if ($1 == $2) printf "%s", $1; else printf "%s-%s", $1, $2 }'
}
loadavg() { cut -d' ' -f1 /proc/loadavg; }

printf 'Machine: %s cores; %s run(s) of each; load average %s at the start\n' "$(nproc)" "$runs" "$(loadavg)"
printf '%-8s %-22s %-14s %-10s %-16s %-14s %-14s\n' code transcript "open (ms)" animation "reference (ms)" "memory (MB)" "reference (MB)"
for entry in "${drivers[@]}"; do
  name="${entry%%:*}" driver="${entry#*:}"
  for turns in 5000 27400; do
    rtf="$fixtures/transcript-$turns.rtf" xml="$fixtures/transcript-$turns.xml"
    program="" reference=""
    for ((i = 0; i < runs; i++)); do
      program+=$("$root/tests/support/with-display.sh" bash -c "one '$driver' program '$rtf' $turns")$'\n'
      reference+=$("$root/tests/support/with-display.sh" bash -c "one '$driver' reference '$xml' $turns")$'\n'
    done
    if grep -q failed <<<"$program$reference"; then
      echo "$name, $turns turns: a run failed:" >&2
      cat "$work/stderr" >&2
    fi
    size=$(awk -v b="$(stat -c %s "$rtf")" 'BEGIN { printf "%.1f MB", b / 1e6 }')
    printf '%-8s %-22s %-14s %-10s %-16s %-14s %-14s\n' "$name" "$turns turns, $size" \
      "$(field open_ms <<<"$program" | range)" "$(field animation <<<"$program" | sort -u | paste -sd/)" \
      "$(field open_ms <<<"$reference" | range)" "$(field rss_mb <<<"$program" | range)" \
      "$(field rss_mb <<<"$reference" | range)"
  done
done
printf 'load average %s at the end\n' "$(loadavg)"
