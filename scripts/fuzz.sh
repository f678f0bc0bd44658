#!/usr/bin/env bash
# Builds the fuzzers with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each from its committed seed corpus: the plug-in state for
# the given number of seconds (default 60), the renderer's audio file reading for
# half as long. New inputs go to a temporary folder; a crash, hang or sanitizer
# report is kept in build-fuzz/artifacts and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f build-fuzz/build.ninja ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFB12_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" > /dev/null
fi
cmake --build build-fuzz -j2 --target fb12_state_fuzzer fb12_audio_fuzzer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/artifacts

# Only this project's own code and the framework are fuzzed here; no leaks are
# tracked (the framework keeps singletons until exit). An allocation beyond
# libFuzzer's memory limit (2 GB) counts as a failure: a reader must not ask for
# what a header merely claims.
fuzz() {
  local name="$1" corpus="$2" time="$3" max_len="$4" status=0
  mkdir -p "$work/$name"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "./build-fuzz/tests/$name" "$work/$name" "$corpus" \
      -max_total_time="$time" -timeout=20 -max_len="$max_len" -malloc_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/artifacts/$name-" > "$work/$name.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    # The report itself (first lines of the trace and the summary), then where the input went.
    sed -n '/ERROR: \|runtime error\|deadly signal\|timeout after\|malloc(/,/^SUMMARY/p' "$work/$name.log" | head -n 60
    tail -n 8 "$work/$name.log"
    exit "$status"
  fi
  echo "$name:"
  tail -n 6 "$work/$name.log"
}
fuzz fb12_state_fuzzer tests/fuzz/state-corpus "$seconds" 262144
fuzz fb12_audio_fuzzer tests/fuzz/audio-corpus "$(( (seconds + 1) / 2 ))" 65536
