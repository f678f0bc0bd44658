#!/usr/bin/env bash
# Runs every test: the unit and in-host tests of build/ through CTest, the
# ThreadSanitizer concurrency tests in build-tsan/, and a short run of the state
# fuzzer in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
(cd build && ctest --output-on-failure -j2 --timeout 600)
./scripts/tsan.sh
./scripts/fuzz.sh 60
