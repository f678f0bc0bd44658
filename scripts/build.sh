#!/usr/bin/env bash
# Configures and builds the Release tree in build/ (Ninja, ccache, two jobs).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
if [ $# -gt 0 ]; then cmake --build build -j2 --target "$@"; else cmake --build build -j2; fi
