#!/usr/bin/env bash
# Ardour 7, headless: the VST3's programs as Ardour's preset menu chooses them. An
# edit after a program stays; the same program chosen again reverts it; a session
# saved with an edit comes back with it.
set -euo pipefail
VST3_DIR="$(realpath "$1")" # the folder holding the .vst3 bundle
here="$(dirname "$(realpath "$0")")"

command -v ardour7-lua >/dev/null || { echo "FAIL: ardour7-lua is not installed (make setup installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config"
export FB12_COMMON_DOCUMENTS="$work/docs" FB12_USER_SETTINGS="$work/settings"
export VST3_PATH="$VST3_DIR"
mkdir -p "$HOME"
# Ardour takes a cache written in the same second as the module for out of date
# (and then loads no plug-in): a module built a moment ago waits that second out.
module="$VST3_DIR/FB12 Tesselon.vst3/Contents/x86_64-linux/FB12 Tesselon.so"
[ $(( $(date +%s) - $(stat -c %Y "$module") )) -ge 2 ] || sleep 2
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q "$VST3_DIR/FB12 Tesselon.vst3"

run() { timeout 300 ardour7-lua "$here/ardour_programs.lua" "$@" 2>&1 | grep -E "^(FAIL|choosing|saved|the restored)" || true; }
run choose "$work/session" | tee "$work/choose.log"
grep -q "^saved with an edit" "$work/choose.log" || exit 1
run restore "$work/session" | tee "$work/restore.log"
grep -q "^the restored session keeps its edit" "$work/restore.log" || exit 1
echo PASS
