#!/usr/bin/env bash
# Benchmark of the waveform library (not a test): extraction of a 1-hour
# 128 kbit/s stereo MP3 against the fastest decode-only pipeline, extraction
# of a 1-hour WAV against reading the file, peak memory and abort latency.
# Usage: bench/peakra/run-bench.sh [runs]   (fixtures are made on first use)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${MIREL_BUILD_DIR:-$root/build}"
runs="${1:-5}"
fixtures="${PEAKRA_BENCH_FIXTURES:-$build/bench-fixtures}"
export LC_ALL=C

cmake --build "$build" --target peakra_bench >/dev/null
driver="$build/bin/peakra_bench"
mkdir -p "$fixtures"
wav="$fixtures/hour.wav" mp3="$fixtures/hour.mp3"
if [[ ! -s "$wav" || ! -s "$mp3" ]]; then
  echo "making the 1-hour fixtures in $fixtures ..."
  sox -n -r 44100 -c 2 -b 16 "$wav" synth 3600 pinknoise vol 0.5
  lame --quiet -b 128 "$wav" "$mp3"
fi
cat "$wav" "$mp3" >/dev/null  # both sides run from the page cache

now() { date +%s.%N; }
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p"; }
# The smallest of the numbers on standard input.
best() { sort -g | head -n1; }

decode_times=() mp3_times=() wav_times=() read_times=() rss=() aborts=()
for ((i = 0; i < runs; i++)); do
  # MP3: both sides timed as whole processes (start-up and GStreamer set-up included).
  t0=$(now)
  gst-launch-1.0 -q filesrc location="$mp3" ! mpegaudioparse ! mpg123audiodec ! fakesink sync=false
  t1=$(now)
  out=$("$driver" "$mp3")
  t2=$(now)
  decode_times+=("$(echo "$t1 - $t0" | bc -l)")
  mp3_times+=("$(echo "$t2 - $t1" | bc -l)")
  rss+=("$(echo "$(echo "$out" | field peak_rss_mb) - 2 * $(echo "$out" | field values_mb)" | bc -l)")
  # WAV: both sides timed inside the driver (reading with 128 KiB reads).
  read_times+=("$("$driver" "$wav" --read | field seconds)")
  out=$("$driver" "$wav")
  wav_times+=("$(echo "$out" | field seconds)")
  rss+=("$(echo "$(echo "$out" | field peak_rss_mb) - 2 * $(echo "$out" | field values_mb)" | bc -l)")
  aborts+=("$("$driver" "$mp3" --abort 1000 | field abort_ms)")
  aborts+=("$("$driver" "$wav" --abort 30 | field abort_ms)")
done

decode=$(printf '%s\n' "${decode_times[@]}" | best)
mp3_best=$(printf '%s\n' "${mp3_times[@]}" | best)
reading=$(printf '%s\n' "${read_times[@]}" | best)
wav_best=$(printf '%s\n' "${wav_times[@]}" | best)
printf 'runs: %d (best of each side)\n' "$runs"
printf 'MP3 1 h: extraction %.2f s, decode only %.2f s, ratio %.2f (target <= 1.2)\n' \
  "$mp3_best" "$decode" "$(echo "$mp3_best / $decode" | bc -l)"
printf 'WAV 1 h: extraction %.3f s, reading %.3f s, ratio %.2f (target <= 1.5)\n' \
  "$wav_best" "$reading" "$(echo "$wav_best / $reading" | bc -l)"
printf 'peak resident memory beyond the two copies of the values: %.1f MB at most (target < 64)\n' \
  "$(printf '%s\n' "${rss[@]}" | sort -g | tail -n1)"
printf 'abort answered in %.1f ms at most (target < 100)\n' "$(printf '%s\n' "${aborts[@]}" | sort -g | tail -n1)"
