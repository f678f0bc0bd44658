#!/usr/bin/env bash
# Memory stays flat under automation: the built VST3 in the framework's host, a
# minute of audio with 1,000 and then 20,000 automated band levels; the peak
# resident memory of the two runs may differ by at most 2 MB.
set -euo pipefail
HOST="$1"                 # fb12_host
VST3="$(realpath "$2")"   # the .vst3 bundle

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FB12_COMMON_DOCUMENTS="$work/docs" FB12_USER_SETTINGS="$work/settings" HOME="$work"

peak() { "$HOST" VST3 "$VST3" automate "$1" | tee /dev/stderr | sed -n 's/.*peak resident memory: \([0-9]*\) kB/\1/p'; }
few=$(peak 1000)
many=$(peak 20000)
growth=$((many - few))
echo "20,000 events use ${growth} kB more at their peak than 1,000"
[ "$growth" -le 2048 ] || { echo "FAIL: memory grows with automation"; exit 1; }
echo "PASS"
