#!/usr/bin/env bash
# Benchmark of the waveform library (not a test). Prints one Markdown table
# with every figure side by side, the machine's core count and its load:
#   - 128 kbit/s stereo MP3 of 10 minutes, 1, 3 and 8 hours: extraction on
#     all cores against the one-thread decode-only pipeline, and the
#     seconds per hour of audio; the hour also on two cores (taskset), with
#     the floor run on the same two cores, as a two-core machine would;
#   - the same hour without a Xing/Info header (lame -t), on all cores and
#     on two;
#   - 1-hour and 3-hour WAV: extraction against reading the file;
#   - whether the values of the segmented decode equal those of one pass,
#     for the noise (the hour with and without a header, and the 8 hours)
#     and for a 1-hour mono MP3 of speech, a 2-s digitally silent pad and
#     noise, repeated, one of whose seams on 8 cores falls in the pad;
#   - peak memory beyond the values, for 1 and 3 hours;
#   - abort latency (killHandle until loadFile returns) part-way through;
#     a figure taken after the decode had already finished is rejected.
# Each figure is the best of the runs (page cache warm).
# Usage: bench/peakra/run-bench.sh [runs]   (fixtures are made on first use)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${MIREL_BUILD_DIR:-$root/build}"
runs="${1:-3}"
fixtures="${PEAKRA_BENCH_FIXTURES:-$build/bench-fixtures}"
export LC_ALL=C

cmake --build "$build" --target peakra_bench >/dev/null
driver="$build/bin/peakra_bench"
mkdir -p "$fixtures"
wav1="$fixtures/hour.wav" mp31="$fixtures/hour.mp3"
wav3="$fixtures/three-hours.wav" mp33="$fixtures/three-hours.mp3"
if [[ ! -s "$wav1" || ! -s "$mp31" ]]; then
  echo "making the 1-hour fixtures in $fixtures ..." >&2
  sox -n -r 44100 -c 2 -b 16 "$wav1" synth 3600 pinknoise vol 0.5
  lame --quiet -b 128 "$wav1" "$mp31"
fi
if [[ ! -s "$wav3" || ! -s "$mp33" ]]; then
  echo "making the 3-hour fixtures in $fixtures ..." >&2
  sox "$wav1" "$wav1" "$wav1" "$wav3"
  lame --quiet -b 128 "$wav3" "$mp33"
fi
# Without a header; eight of its hours joined, given a Xing header (and an
# ID3v2 tag) by ffmpeg without encoding them again; ten minutes of it.
bare1="$fixtures/hour-no-header.mp3" mp38="$fixtures/eight-hours.mp3" mp310="$fixtures/ten-minutes.mp3"
if [[ ! -s "$bare1" ]]; then
  echo "making the 1-hour MP3 without a header in $fixtures ..." >&2
  lame --quiet -t -b 128 "$wav1" "$bare1"
fi
if [[ ! -s "$mp38" ]]; then
  echo "making the 8-hour MP3 in $fixtures ..." >&2
  for _ in 1 2 3 4 5 6 7 8; do cat "$bare1"; done >"$fixtures/eight-hours-joined.mp3"
  ffmpeg -v error -y -i "$fixtures/eight-hours-joined.mp3" -c:a copy "$mp38"
  rm "$fixtures/eight-hours-joined.mp3"
fi
if [[ ! -s "$mp310" ]]; then
  echo "making the 10-minute MP3 in $fixtures ..." >&2
  sox "$wav1" "$fixtures/ten-minutes.wav" trim 0 600
  lame --quiet -b 128 "$fixtures/ten-minutes.wav" "$mp310"
  rm "$fixtures/ten-minutes.wav"
fi
silent="$fixtures/hour-silent-seams.mp3"
if [[ ! -s "$silent" ]]; then
  echo "making the 1-hour MP3 with silent pads in $fixtures ..." >&2
  work=$(mktemp -d)
  espeak-ng -s 130 -w "$work/speech.wav" "This is a recording of speech that runs for a while, so that the \
waveform shows words and the pauses between them. After the speech comes a pad of digital silence, and then \
some noise. The speaker goes on talking for a little longer, until the piece is long enough."
  # -D: no dither, so the pad stays digital silence.
  sox -D "$work/speech.wav" -r 44100 -b 16 "$work/speech44.wav" trim 0 18.5
  sox -D -n -r 44100 -c 1 -b 16 "$work/pad.wav" trim 0 2
  sox -D -R -n -r 44100 -c 1 -b 16 "$work/noise.wav" synth 12 whitenoise vol 0.3
  sox -D "$work/speech44.wav" "$work/pad.wav" "$work/noise.wav" "$work/piece.wav" trim 0 31.19
  sox -D "$work/piece.wav" "$work/long.wav" repeat 115 trim 0 3600
  lame --quiet -b 128 "$work/long.wav" "$silent"
  rm -r "$work"
fi
cat "$wav1" "$mp31" "$wav3" "$mp33" "$silent" "$bare1" "$mp38" "$mp310" >/dev/null  # every side runs from the page cache

cores=$(nproc)
load_start=$(cut -d' ' -f1 /proc/loadavg)
now() { date +%s.%N; }
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p"; }
best() { sort -g | head -n1; }
worst() { sort -g | tail -n1; }
ratio() { echo "$1 / ($2)" | bc -l; }
# Runs a command as a whole process: its output in $out, its seconds in $elapsed.
run() {
  local t0 t1
  t0=$(now)
  out=$("$@")
  t1=$(now)
  elapsed=$(echo "$t1 - $t0" | bc -l)
}
# The one-thread decode-only reference; "decode_only_on CPUS FILE" pins it.
decode_only() { decode_only_on all "$1"; }
decode_only_on() {
  local pin=()
  [[ "$1" == all ]] || pin=(taskset -c "$1")
  "${pin[@]}" gst-launch-1.0 -q filesrc location="$2" ! mpegaudioparse ! mpg123audiodec ! fakesink sync=false
}
# Abort latency at 30 % of the decode; retried at 10 % if the decode ended
# before the kill, and refused if it still does.
abort_ms() {
  local line
  for percent in 30 10; do
    line=$("$driver" "$1" --abort "$percent")
    if [[ "$(echo "$line" | field finished_first)" == 0 && "$(echo "$line" | field open_after)" == 0 ]]; then
      echo "$line" | field abort_ms
      return
    fi
  done
  echo "abort figure rejected for $1: the decode had finished before the kill ($line)" >&2
  exit 1
}

declare -A t
for key in dec1 dec1x2 mp31 mp31x2 dec3 mp33 read1 wav1 read3 wav3 rss1 rss3 abort_mp3 abort_wav \
  dec10 mp310 dec8 mp38 decbare bare1 decbarex2 bare1x2; do t[$key]=""; done
add() { t[$1]+="$2 "; }
beyond_values() { echo "$(echo "$1" | field peak_rss_mb) - 2 * $(echo "$1" | field values_mb)" | bc -l; }

one_pass=$(PEAKRA_THREADS=1 "$driver" "$mp31" | field checksum)
silent_one_pass=$(PEAKRA_THREADS=1 "$driver" "$silent" | field checksum)
silent_segmented=$("$driver" "$silent" | field checksum)
bare_one_pass=$(PEAKRA_THREADS=1 "$driver" "$bare1" | field checksum)
bare_segmented=$("$driver" "$bare1" | field checksum)
eight_one_pass=$(PEAKRA_THREADS=1 "$driver" "$mp38" | field checksum)
eight_segmented=$("$driver" "$mp38" | field checksum)
for ((i = 0; i < runs; i++)); do
  run decode_only "$mp31"; add dec1 "$elapsed"
  run "$driver" "$mp31"; add mp31 "$elapsed"; add rss1 "$(beyond_values "$out")"
  segmented=$(echo "$out" | field checksum)
  run taskset -c 0,1 "$driver" "$mp31"; add mp31x2 "$elapsed"
  run decode_only_on 0,1 "$mp31"; add dec1x2 "$elapsed"
  run decode_only "$mp33"; add dec3 "$elapsed"
  run "$driver" "$mp33"; add mp33 "$elapsed"; add rss3 "$(beyond_values "$out")"
  run decode_only "$mp310"; add dec10 "$elapsed"
  run "$driver" "$mp310"; add mp310 "$elapsed"
  run decode_only "$mp38"; add dec8 "$elapsed"
  run "$driver" "$mp38"; add mp38 "$elapsed"
  run decode_only "$bare1"; add decbare "$elapsed"
  run "$driver" "$bare1"; add bare1 "$elapsed"
  run taskset -c 0,1 "$driver" "$bare1"; add bare1x2 "$elapsed"
  run decode_only_on 0,1 "$bare1"; add decbarex2 "$elapsed"
  add read1 "$("$driver" "$wav1" --read | field seconds)"
  out=$("$driver" "$wav1")
  add wav1 "$(echo "$out" | field seconds)"
  add rss1 "$(beyond_values "$out")"
  add read3 "$("$driver" "$wav3" --read | field seconds)"
  out=$("$driver" "$wav3")
  add wav3 "$(echo "$out" | field seconds)"
  add rss3 "$(beyond_values "$out")"
  add abort_mp3 "$(abort_ms "$mp31")"
  add abort_wav "$(abort_ms "$wav1")"
done
b() { printf '%s\n' ${t[$1]} | best; }
w() { printf '%s\n' ${t[$1]} | worst; }
load_end=$(cut -d' ' -f1 /proc/loadavg)
equal() { [[ "$1" == "$2" ]] && echo yes || echo NO; }
same=$(equal "$segmented" "$one_pass")
silent_same=$(equal "$silent_segmented" "$silent_one_pass")
bare_same=$(equal "$bare_segmented" "$bare_one_pass")
eight_same=$(equal "$eight_segmented" "$eight_one_pass")
# One row of the MP3 lengths: extraction, the floor, their ratio, and the
# extraction's seconds per hour of audio.
length_row() {
  printf '| %s MP3, %d cores: extraction vs one-thread decode-only (per hour of audio) | %.2f s vs %.2f s (%.2fx; %.2f s/h) | %s |\n' \
    "$1" "$cores" "$(b "$2")" "$(b "$3")" "$(ratio "$(b "$2")" "$(b "$3")")" "$(ratio "$(b "$2")" "$4")" "$5"
}

printf 'Measured on `%s`, %d cores (%s); load average %s at the start, %s at the end; best of %d runs.\n\n' \
  "$(git -C "$root" describe --always --dirty 2>/dev/null || echo unknown)" \
  "$cores" "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')" "$load_start" "$load_end" "$runs"
printf '| measure | result | target |\n|---|---|---|\n'
length_row 10-minute mp310 dec10 "1/6" "-"
length_row 1-hour mp31 dec1 1 "at most 0.35x on 8 cores"
length_row 3-hour mp33 dec3 3 "at most 0.35x"
length_row 8-hour mp38 dec8 8 "at most 0.35x; per hour no more than at 1 hour"
printf '| 1-hour MP3, 2 cores (taskset, both sides): extraction vs one-thread decode-only | %.2f s vs %.2f s (%.2fx) | at most 0.6x |\n' \
  "$(b mp31x2)" "$(b dec1x2)" "$(ratio "$(b mp31x2)" "$(b dec1x2)")"
printf '| 1-hour MP3 without a Xing/Info header, %d cores: extraction vs one-thread decode-only | %.2f s vs %.2f s (%.2fx) | at most 0.35x on 8 cores |\n' \
  "$cores" "$(b bare1)" "$(b decbare)" "$(ratio "$(b bare1)" "$(b decbare)")"
printf '| 1-hour MP3 without a header, 2 cores (taskset, both sides): extraction vs one-thread decode-only | %.2f s vs %.2f s (%.2fx) | at most 0.6x |\n' \
  "$(b bare1x2)" "$(b decbarex2)" "$(ratio "$(b bare1x2)" "$(b decbarex2)")"
printf '| 1-hour WAV (%d MB): extraction vs reading the file | %.3f s vs %.3f s (%.2fx) | at most 1.1x |\n' \
  "$(($(stat -c %s "$wav1") / 1000000))" "$(b wav1)" "$(b read1)" "$(ratio "$(b wav1)" "$(b read1)")"
printf '| 3-hour WAV (%d MB): extraction vs reading the file | %.3f s vs %.3f s (%.2fx) | at most 1.1x |\n' \
  "$(($(stat -c %s "$wav3") / 1000000))" "$(b wav3)" "$(b read3)" "$(ratio "$(b wav3)" "$(b read3)")"
printf '| values in segments equal to one pass: 1-hour MP3 of noise / without a header / with silent pads; 8 hours | %s / %s / %s; %s | yes / yes / yes; yes |\n' \
  "$same" "$bare_same" "$silent_same" "$eight_same"
printf '| peak resident memory beyond the values, 1 hour / 3 hours | %.1f MB / %.1f MB | under 64 MB |\n' \
  "$(w rss1)" "$(w rss3)"
printf '| abort at 30 %% (killHandle until loadFile returns), 1-hour MP3 / WAV | %.1f ms / %.1f ms at most | under 100 ms |\n' \
  "$(w abort_mp3)" "$(w abort_wav)"
