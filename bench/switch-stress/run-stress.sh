#!/usr/bin/env bash
# Stress run of the player (not a test): the whole program opens one
# recording after another (an MP4 and a Theora video, a WAV, an MP3), each
# switch made while the previous file plays, stands paused or at its end,
# is still loading or has its waveform decoding, with GStreamer's own
# warnings logged. Prints how many switches the program survived and how
# many GStreamer players were left alive at the end (1: the last file's).
# Usage: bench/switch-stress/run-stress.sh [switches] [seed]
#   MIREL_BUILD_DIR=build-sanitize (a -DMIREL_SANITIZE=ON build) runs it
#   under AddressSanitizer; GST_DEBUG (default 2) sets GStreamer's output;
#   MIREL_STRESS_GDB=1 runs it under gdb, which prints every thread's stack
#   when it crashes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${MIREL_BUILD_DIR:-$root/build}"
switches="${1:-300}"
seed="${2:-$RANDOM}"
fixtures="${MIREL_STRESS_FIXTURES:-$build/bench-fixtures/switch}"
export LC_ALL=C

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target switch_stress >/dev/null
mkdir -p "$fixtures"
cd "$fixtures"
# Two minutes each: long enough that a switch meets a waveform still decoding.
[[ -s talk.wav ]] || sox -n -r 44100 -c 2 -b 16 talk.wav synth 120 pinknoise vol 0.3
[[ -s talk.mp3 ]] || lame --quiet -b 128 talk.wav talk.mp3
[[ -s clip.mp4 ]] || ffmpeg -loglevel error -f lavfi -i testsrc=size=640x360:rate=25 \
  -f lavfi -i sine=frequency=440:sample_rate=44100 -t 120 -c:v libx264 -preset ultrafast \
  -pix_fmt yuv420p -c:a aac -shortest clip.mp4
[[ -s clip.ogv ]] || gst-launch-1.0 -q videotestsrc num-buffers=1500 ! video/x-raw,width=320,height=240,framerate=25/1 \
  ! theoraenc ! oggmux name=mux ! filesink location=clip.ogv \
  audiotestsrc num-buffers=2600 ! audio/x-raw,rate=44100,channels=1 ! audioconvert ! vorbisenc ! mux.
cd - >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/cfg/Mirel" "$work/home" "$work/runtime"
cp "$build/bin/switch_stress" "$build/bin/libpeakra.so" "$work/bin/"
printf 'LANGUAGE=en\r\n' >"$work/cfg/Mirel/prefs.pref"
log="${MIREL_STRESS_LOG:-$build/switch-stress.log}"
supp="$root/tests/support/sanitizers"

debugger=()
[ -n "${MIREL_STRESS_GDB:-}" ] && debugger=(gdb -q -batch -ex 'set print thread-events off' -ex run -ex 'info registers rdi rsi rdx' \
  -ex 'thread apply all bt 25' --args)
echo "switches: $switches, seed: $seed, log: $log"
start=$(date +%s)
set +e
HOME="$work/home" XDG_CONFIG_HOME="$work/cfg" XDG_RUNTIME_DIR="$work/runtime" NO_AT_BRIDGE=1 \
  GST_DEBUG="${GST_DEBUG:-2}" GST_DEBUG_NO_COLOR=1 \
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp}" \
  "$root/tests/support/with-display.sh" ${debugger[@]+"${debugger[@]}"} "$work/bin/switch_stress" "$switches" "$seed" \
  "$fixtures/clip.mp4" "$fixtures/talk.wav" "$fixtures/clip.ogv" "$fixtures/talk.mp3" >"$log" 2>&1
status=$?
set -e
survived=$(grep -c '^switch ' "$log" || true)
crashed() { grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error' -e 'received signal' "$log"; }
if grep -q '^survived ' "$log" && ! crashed && { [ $status -eq 0 ] || [ ${#debugger[@]} -gt 0 ]; }; then
  echo "survived all $switches switches in $(( $(date +%s) - start )) s (exit $status)"
else
  echo "ENDED after $((survived > 0 ? survived - 1 : 0)) switches, exit $status; last:"
  grep '^switch ' "$log" | tail -n 2
  grep -n -m1 -A30 -e 'ERROR: AddressSanitizer' -e 'runtime error' -e 'Segmentation' -e 'received signal' "$log" || tail -n 30 "$log"
  exit 1
fi
grep '^players alive' "$log" || true
echo "GStreamer warnings and criticals: $(grep -c -e ' WARN ' -e CRITICAL -e ' ERROR ' "$log" || true)"
