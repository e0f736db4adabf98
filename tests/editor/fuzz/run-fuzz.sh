#!/usr/bin/env bash
# Builds the RTF reader's fuzz target with clang (libFuzzer, AddressSanitizer,
# UBSan) in its own folder and runs it for a bounded time on the corpus kept
# in the repository, with the words of RTF as its dictionary. New inputs the
# run finds go to a scratch corpus, not the repository.
# Usage: run-fuzz.sh BUILD_FOLDER [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="${1:?build folder}"
seconds="${2:-${MIREL_FUZZ_SECONDS:-60}}"
mkdir -p "$build/scratch-corpus"
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" $(wx-config --cxxflags) \
  "$here/RTFReaderFuzz.cpp" "$root/editor/RTFReader.cpp" "$root/editor/RTFCodePage.cpp" "$root/app/TextEncoding.cpp" "$root/app/PlainUtil.cpp" \
  $(wx-config --libs richtext,core,base,xml) $(pkg-config --libs icu-uc) -o "$build/rtf_reader_fuzz"
cd "$build"
ASAN_OPTIONS=detect_leaks=1 ./rtf_reader_fuzz -dict="$here/rtf.dict" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 scratch-corpus "$root/tests/editor/fuzz-corpus"
