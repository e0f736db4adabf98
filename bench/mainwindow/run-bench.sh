#!/usr/bin/env bash
# Benchmark of the main window (not a test): from the start of the program to
# a usable window with a 2-hour transcript (1,000 paragraphs, 20,000 words,
# 1,000 time stamps) and a 1-hour recording whose waveform is cached, and
# from the close to the preference files written and the process ended.
# Usage: bench/mainwindow/run-bench.sh [runs]   (fixtures are made on first use)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${MIREL_BUILD_DIR:-$root/build}"
runs="${1:-5}"
fixtures="${PEAKRA_BENCH_FIXTURES:-$build/bench-fixtures}"
export LC_ALL=C

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target mainwindow_bench >/dev/null
mkdir -p "$fixtures"
wav="$fixtures/hour.wav" mp3="$fixtures/hour.mp3" rtf="$fixtures/two-hours.rtf"
if [[ ! -s "$mp3" ]]; then
  echo "making the 1-hour MP3 in $fixtures ..."
  [[ -s "$wav" ]] || sox -n -r 44100 -c 2 -b 16 "$wav" synth 3600 pinknoise vol 0.5
  lame --quiet -b 128 "$wav" "$mp3"
fi
if [[ ! -s "$rtf" ]]; then
  {
    printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n'
    for ((p = 0; p < 1000; p++)); do
      s=$((p * 7))
      printf '\\pard\\plain\\f0\\fs24 #%02d:%02d:%02d-0# ' $((s / 3600)) $((s / 60 % 60)) $((s % 60))
      printf 'Interview paragraph %d with words that the transcriber typed while listening carefully to speaker number ' "$p"
      printf 'two.\\par\n'
    done
    printf '}\n'
  } >"$rtf"
fi
cat "$mp3" "$rtf" >/dev/null  # from the page cache, as files opened before

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/cfg/Mirel" "$work/home" "$work/runtime"
cp "$build/bin/mainwindow_bench" "$build/bin/libpeakra.so" "$work/bin/"
printf 'LANGUAGE=en\r\n' >"$work/cfg/Mirel/prefs.pref"

now_ns() { date +%s%N; }
field() { sed -n "s/^$1=//p"; }
run() {
  local t0 out end
  t0=$(now_ns)
  out=$(MIREL_BENCH_T0_NS=$t0 HOME="$work/home" XDG_CONFIG_HOME="$work/cfg" XDG_RUNTIME_DIR="$work/runtime" \
    NO_AT_BRIDGE=1 "$work/bin/mainwindow_bench" -p 127.0.0.1:9 "$mp3" "$rtf" 2>/dev/null)
  end=$(now_ns)
  echo "$out"
  echo "process_end_after_close_ms=$(echo "($end - $(echo "$out" | field close_start_ns)) / 1000000" | bc -l)"
}

export -f run now_ns field
export work mp3 rtf
measure() {
  # The first start writes the waveform's cache file; the timed ones read it.
  run >/dev/null
  for ((i = 0; i < runs; i++)); do run; echo "--"; done
}
results=$("$root/tests/support/with-display.sh" bash -c "runs=$runs; $(declare -f measure); measure")

stat() {  # best and worst of a field over the runs
  echo "$results" | field "$1" | sort -g | sed -n '1p;$p' | paste -sd' '
}
read -r ready_best ready_worst <<<"$(stat toolkit_ready_ms)"
read -r shown_best shown_worst <<<"$(stat window_shown_ms)"
read -r opened_best opened_worst <<<"$(stat transcript_opened_ms)"
read -r usable_best usable_worst <<<"$(stat usable_ms)"
read -r prefs_best prefs_worst <<<"$(stat close_to_prefs_written_ms)"
read -r end_best end_worst <<<"$(stat process_end_after_close_ms)"
printf 'runs: %d (after one that writes the waveform cache)\n' "$runs"
printf 'start to the program'"'"'s own start-up (process and toolkit): %.0f-%.0f ms\n' "$ready_best" "$ready_worst"
printf 'start to main window shown with the recording loaded: %.0f-%.0f ms\n' "$shown_best" "$shown_worst"
printf 'start to the 2-hour transcript in the editor: %.0f-%.0f ms\n' "$opened_best" "$opened_worst"
printf 'start to usable window (1-hour recording, cached waveform, 2-hour transcript): %.0f-%.0f ms (target < 1000)\n' \
  "$usable_best" "$usable_worst"
printf 'close to preference files written: %.0f-%.0f ms\n' "$prefs_best" "$prefs_worst"
printf 'close to process ended: %.0f-%.0f ms (target < 200)\n' "$end_best" "$end_worst"
