#!/usr/bin/env bash
# Runs every test: the unit and in-host tests of build/ through CTest, then the
# ThreadSanitizer concurrency test in build-tsan/.
set -euo pipefail
cd "$(dirname "$0")/.."
(cd build && ctest --output-on-failure -j2 --timeout 600)
./scripts/tsan.sh
