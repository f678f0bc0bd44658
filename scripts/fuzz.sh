#!/usr/bin/env bash
# Builds the state fuzzer with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/ and runs it from the committed seed corpus for the given number of
# seconds (default 60). New inputs go to a temporary folder; a crash, hang or
# sanitizer report is kept in build-fuzz/artifacts and fails the run.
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
cmake --build build-fuzz -j2 --target fb12_state_fuzzer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/artifacts
# Only this project's own code and the framework are fuzzed here; no leaks are
# tracked (the framework keeps singletons until exit).
status=0
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ./build-fuzz/tests/fb12_state_fuzzer "$work" tests/fuzz/corpus \
    -max_total_time="$seconds" -timeout=20 -max_len=262144 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/artifacts/ > "$work/fuzz.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  # The report itself (first lines of the trace and the summary), then where the input went.
  sed -n '/ERROR: \|runtime error\|deadly signal\|timeout after/,/^SUMMARY/p' "$work/fuzz.log" | head -n 60
  tail -n 8 "$work/fuzz.log"
  exit "$status"
fi
tail -n 6 "$work/fuzz.log"
