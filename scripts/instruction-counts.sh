#!/usr/bin/env bash
# Instructions per sample of the float callback, busy setting, 48 kHz stereo, at the
# given block sizes (default 16 32 512), counted by callgrind: unlike times on a
# shared machine they do not move between runs. The count is the difference between
# a 14-second and an 8-second render, so the first seconds, while the filters'
# coefficient glides settle, are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
fb12="$PWD/build/bin/fb12"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FB12_COMMON_DOCUMENTS="$work/docs"
sox -n -r 48000 -c 2 -b 16 "$work/short.wav" synth 8 whitenoise vol 0.25
sox -n -r 48000 -c 2 -b 16 "$work/long.wav" synth 14 whitenoise vol 0.25

source scripts/busy-setting.sh
busy=("${busy_ids[@]}")

count() { # input block -> instructions inside the float callback
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" --toggle-collect='PluginProcessor::processBlock(*' \
    "$fb12" render "$1" "$work/out.wav" --block "$2" --precision float "${busy[@]}" > /dev/null 2>&1
  callgrind_annotate "$work/cg.out" | awk '/PROGRAM TOTALS/ { gsub (",", "", $1); print $1 }'
}

blocks=("$@")
[ ${#blocks[@]} -gt 0 ] || blocks=(16 32 512)
echo "block	instructions per sample"
for block in "${blocks[@]}"; do
  short=$(count "$work/short.wav" "$block")
  long=$(count "$work/long.wav" "$block")
  echo "$block	$(( (long - short) / (6 * 48000) ))"
done
