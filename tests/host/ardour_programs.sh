#!/usr/bin/env bash
# Ardour 7, headless: the VST3's programs as Ardour's preset menu chooses them. An
# edit after a program stays; the same program chosen again reverts it; a session
# saved with an edit comes back with it.
set -euo pipefail
VST3_DIR="$(realpath "$1")" # the folder holding the .vst3 bundle
here="$(dirname "$(realpath "$0")")"
. "$here/ardour_headless.sh"
headless_ardour_home "$VST3_DIR"

run() { timeout 300 ardour7-lua "$here/ardour_programs.lua" "$@" 2>&1 | grep -E "^(FAIL|choosing|saved|the restored)" || true; }
run choose "$work/session" | tee "$work/choose.log"
grep -q "^saved with an edit" "$work/choose.log" || exit 1
run restore "$work/session" | tee "$work/restore.log"
grep -q "^the restored session keeps its edit" "$work/restore.log" || exit 1
echo PASS
