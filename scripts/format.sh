#!/usr/bin/env bash
# Applies the project's style (.clang-format) to every C++ source, or with --check
# changes nothing and fails, naming each place, where a source is not in it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find Source tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = "--check" ]; then
  if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "format: sources are not in the project's style; 'make format' applies it" >&2
    exit 1
  fi
else
  clang-format -i "${files[@]}"
fi
