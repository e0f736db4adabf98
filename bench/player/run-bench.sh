#!/usr/bin/env bash
# Benchmark of the player (not a test): a 1-hour MP3 reaches "New Audio
# Loaded" with its true length, and the GUI thread's cost of one 40 ms tick.
# Usage: bench/player/run-bench.sh [runs]   (the fixture is made on first use)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${MIREL_BUILD_DIR:-$root/build}"
runs="${1:-5}"
fixtures="${PEAKRA_BENCH_FIXTURES:-$build/bench-fixtures}"
export LC_ALL=C

cmake --build "$build" --target player_bench >/dev/null
mkdir -p "$fixtures"
wav="$fixtures/hour.wav" mp3="$fixtures/hour.mp3"
if [[ ! -s "$mp3" ]]; then
  echo "making the 1-hour MP3 in $fixtures ..."
  [[ -s "$wav" ]] || sox -n -r 44100 -c 2 -b 16 "$wav" synth 3600 pinknoise vol 0.5
  lame --quiet -b 128 "$wav" "$mp3"
fi
cat "$mp3" >/dev/null  # from the page cache, as a file opened a second time
# The true length: the fixture is made of exactly one hour of sound.
length=3600000
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR="$runtime" "$root/tests/support/with-display.sh" \
  "$build/bin/player_bench" "$mp3" "$length" "$runs" 2> >(grep -v -e '^ALSA' -e '^AL lib' -e AddListener >&2) \
  | grep -v AddListener
