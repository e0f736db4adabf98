#!/usr/bin/env bash
# Benchmark of what the program costs when the user does nothing (not a
# test), each figure paired in the same run with the reference, a bare frame
# holding one wxRichTextCtrl (idle_reference), under a private virtual X
# server:
#   - idle, no media: CPU of the whole process over the measured span, the
#     program and the reference side by side at the same time;
#   - playing a recording, user idle: CPU of the GUI thread alone and of the
#     whole process, and what the GUI thread spends per 40-ms tick, first
#     while the cursor moves over the waveform, then while the waveform
#     scrolls under it;
#   - start to a painted window: from the process start until its window is
#     mapped and painted (idle_paint_probe watches the X server), the
#     reference and the program taking turns; the program once with a
#     configuration that names the language (its main window) and once with
#     an empty one (the first start's language chooser).
# Usage: bench/idle/run-bench.sh [BUILD_FOLDER] [SECONDS] [RUNS]
#   (defaults: build, 20 s per CPU figure, 5 starts each)
# MIREL_BENCH_PROGRAM_DIR names another folder holding mirel and
# libpeakra.so (a build of another commit) to measure instead of the build's.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-${MIREL_BUILD_DIR:-$root/build}}"
seconds="${2:-20}"
runs="${3:-5}"
fixtures="${PEAKRA_BENCH_FIXTURES:-$build/bench-fixtures}"
export LC_ALL=C

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target mirel idle_reference idle_paint_probe >/dev/null
mkdir -p "$fixtures"
mp3="$fixtures/idle-talk.mp3"
if [[ ! -s "$mp3" ]]; then
  wav="$fixtures/idle-talk.wav"
  sox -n -r 44100 -c 1 -b 16 "$wav" synth 300 pinknoise vol 0.5
  lame --quiet -b 128 "$wav" "$mp3"
  rm -f "$wav"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
program_dir="${MIREL_BENCH_PROGRAM_DIR:-$build/bin}"
cp "$program_dir/mirel" "$program_dir/libpeakra.so" "$build/bin/idle_reference" "$build/bin/idle_paint_probe" "$work/bin/"
export work mp3 seconds runs

measure() {
  set -euo pipefail
  xserver=$(pgrep -P "$PPID" -x Xvfb || true)
  hz=$(getconf CLK_TCK)

  # One home for all, whose caches (fonts, the GStreamer registry) the first
  # runs fill, as on a machine in use; a fresh configuration folder for each
  # process: "lang" names the language, "empty" is the first start's.
  home="$work/home"
  mkdir -p "$home"
  fresh() {
    local dir
    dir=$(mktemp -d "$work/cfg.XXXX")
    mkdir -p "$dir/Mirel" "$dir/runtime"
    [[ "$1" == lang ]] && printf 'LANGUAGE=en\r\n' >"$dir/Mirel/prefs.pref"
    echo "$dir"
  }
  start() {  # start <config folder> <command...>: runs it in the background, prints its pid
    local cfg=$1
    shift
    HOME="$home" XDG_CONFIG_HOME="$cfg" XDG_RUNTIME_DIR="$cfg/runtime" "$@" >/dev/null 2>&1 &
    echo $!
  }
  ticks() {  # utime + stime of /proc/<path>/stat, in clock ticks
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
  }
  stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  }
  percent() {  # percent <ticks> <seconds>: share of one core
    echo "scale=2; 100 * $1 / ($hz * $2)" | bc -l
  }
  title() {
    xdotool search --all --pid "$1" --name 'Mirel v' getwindowname 2>/dev/null | head -1
  }
  until_shown() {  # waits until the process has a window named Mirel or Reference
    for _ in $(seq 200); do
      xdotool search --all --onlyvisible --pid "$1" --name 'Mirel|Reference' >/dev/null 2>&1 && return 0
      sleep 0.05
    done
    return 1
  }

  echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

  # Idle, no media: one after the other, each alone on the display, so that
  # each has the keyboard focus and its caret blinks.
  idle_cpu() {  # idle_cpu <command...>: percent of a core, and the X server's
    local pid c0 c1 x0 x1
    pid=$(start "$(fresh lang)" "$@")
    until_shown "$pid"
    sleep 3
    c0=$(ticks "$pid") x0=$(ticks "${xserver:-self}")
    sleep "$seconds"
    c1=$(ticks "$pid") x1=$(ticks "${xserver:-self}")
    stop "$pid"
    echo "$(percent $((c1 - c0)) "$seconds") $(percent $((x1 - x0)) "$seconds")"
  }
  local idleProgram idleReference xProgram xReference
  read -r idleReference xReference <<<"$(idle_cpu "$work/bin/idle_reference")"
  read -r idleProgram xProgram <<<"$(idle_cpu "$work/bin/mirel")"
  printf 'idle, no media, %s s: program %s %% of a core, reference %s %% (ratio %s; goal at most 1.5); X server %s %% / %s %%\n' \
    "$seconds" "$idleProgram" "$idleReference" "$(echo "scale=2; $idleProgram / $idleReference" | bc -l)" \
    "$xProgram" "$xReference"

  # Playing, user idle: the recording given on the command line plays at once.
  local program p0 p1 g0 g1 x0 x1 before after
  program=$(start "$(fresh lang)" "$work/bin/mirel" "$mp3")
  until_shown "$program"
  sleep 4  # the waveform is read and drawn
  before=$(title "$program")
  p0=$(ticks "$program") g0=$(ticks "$program/task/$program") x0=$(ticks "${xserver:-self}")
  sleep "$seconds"
  p1=$(ticks "$program") g1=$(ticks "$program/task/$program") x1=$(ticks "${xserver:-self}")
  after=$(title "$program")
  local guiMs
  guiMs=$(echo "scale=2; 1000 * $((g1 - g0)) / $hz / ($seconds * 25)" | bc -l)
  printf 'playing, user idle, %s s: GUI thread %s %% of a core (goal under 3), %s ms per 40-ms tick; whole process %s %%; X server %s %%\n' \
    "$seconds" "$(percent $((g1 - g0)) "$seconds")" "$guiMs" "$(percent $((p1 - p0)) "$seconds")" \
    "$(percent $((x1 - x0)) "$seconds")"
  printf '  title before and after: "%s" / "%s"\n' "$before" "$after"

  # The same process later on: from about 48 s on, the cursor stands in the
  # middle of the waveform and the wave scrolls under it, a column every
  # 100 ms at the loaded zoom.
  sleep $((seconds + 4 < 52 ? 52 - seconds - 4 : 0))
  p0=$(ticks "$program") g0=$(ticks "$program/task/$program") x0=$(ticks "${xserver:-self}")
  sleep "$seconds"
  p1=$(ticks "$program") g1=$(ticks "$program/task/$program") x1=$(ticks "${xserver:-self}")
  stop "$program"
  guiMs=$(echo "scale=2; 1000 * $((g1 - g0)) / $hz / ($seconds * 25)" | bc -l)
  printf 'playing, the waveform scrolling, %s s: GUI thread %s %% of a core (goal under 3), %s ms per 40-ms tick; whole process %s %%; X server %s %%\n' \
    "$seconds" "$(percent $((g1 - g0)) "$seconds")" "$guiMs" "$(percent $((p1 - p0)) "$seconds")" \
    "$(percent $((x1 - x0)) "$seconds")"

  # Start to a painted window, the three kinds taking turns.
  probe() {  # probe <lang|empty> <probe options...> -- <command>: prints the ms
    local cfg
    cfg=$(fresh "$1")
    shift
    HOME="$home" XDG_CONFIG_HOME="$cfg" XDG_RUNTIME_DIR="$cfg/runtime" \
      "$work/bin/idle_paint_probe" "$@" 2>/dev/null | sed -n 's/^paint_ms=\([0-9.]*\).*/\1/p'
  }
  local ref=() lang=() empty=()
  # The virtual display's pointer stands at its middle, where the language
  # chooser's "English" button comes up: its hover face would count as the
  # start's last paint. The pointer waits in a corner, off every window.
  xdotool mousemove 0 0
  probe lang 20000 -- "$work/bin/idle_reference" >/dev/null
  probe lang 20000 -- "$work/bin/mirel" >/dev/null
  for ((i = 0; i < runs; i++)); do
    ref+=("$(probe lang 20000 -- "$work/bin/idle_reference")")
    lang+=("$(probe lang 20000 -- "$work/bin/mirel")")
    empty+=("$(probe empty 20000 -- "$work/bin/mirel")")
  done
  median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  range() { printf '%s\n' "$@" | sort -g | sed -n '1p;$p' | paste -sd'-'; }
  local refMedian langMedian emptyMedian
  refMedian=$(median "${ref[@]}") langMedian=$(median "${lang[@]}") emptyMedian=$(median "${empty[@]}")
  printf 'start to a painted window, %s starts each (median, range): reference %s ms (%s)\n' "$runs" "$refMedian" "$(range "${ref[@]}")"
  printf '  program, language set, main window: %s ms (%s), %s x the reference (goal at most 1.3)\n' \
    "$langMedian" "$(range "${lang[@]}")" "$(echo "scale=2; $langMedian / $refMedian" | bc -l)"
  printf '  program, empty configuration, the language chooser: %s ms (%s), %s x the reference\n' \
    "$emptyMedian" "$(range "${empty[@]}")" "$(echo "scale=2; $emptyMedian / $refMedian" | bc -l)"
  echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
}
export -f measure
"$root/tests/support/with-display.sh" bash -c measure
