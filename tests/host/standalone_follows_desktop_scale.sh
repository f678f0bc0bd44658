#!/usr/bin/env bash
# The Standalone's first open follows the desktop's scale, where the framework does
# not: a 3840 x 2160 screen set to 200 % in the X resources (Xft.dpi: 192), or with
# GDK_SCALE=2, opens the editor at twice its smallest size of 1400 x 399; a plain
# 96-dpi screen at the smallest size. The X resources live on the server: Xvfb runs
# with -noreset, or it forgets them when the last client (xrdb) leaves.
set -euo pipefail
here="$(dirname "$(realpath "$0")")"
. "$here/own_display.sh"
APP="$1" # the Standalone executable

work_folder_for_one_app
fail() { echo "FAIL: $*"; exit 1; }

own_display 3840x2160

# The editor's width in a fresh Standalone (a new user: no settings, no presets);
# the window adds a 4-pixel border on each side.
editor_width() {
  rm -rf "$work/run"; mkdir -p "$work/run/home"
  HOME="$work/run/home" FB12_COMMON_DOCUMENTS="$work/run/docs" FB12_USER_SETTINGS="$work/run/settings" \
    "$@" "$APP" >"$work/app.log" 2>&1 &
  app=$!
  local window
  window=$(xdotool search --sync --onlyvisible --pid "$app" | head -n1)
  sleep 1.5
  echo $(( $(xwininfo -id "$window" | awk '/Width:/{print $2}') - 8 ))
  kill "$app"; wait "$app" 2>/dev/null || true; app=""
}

plain=$(editor_width env)
[ "$plain" = 1400 ] || fail "on a 96-dpi screen the editor opens $plain px wide, not 1400"
echo "at 96 dpi the editor opens at its smallest width, 1400 px"

gdk=$(editor_width env GDK_SCALE=2)
[ "$gdk" = 2800 ] || fail "with GDK_SCALE=2 the editor opens $gdk px wide, not 2800"
echo "with GDK_SCALE=2 it opens at 2800 px"

echo "Xft.dpi: 192" | xrdb -merge
dpi=$(editor_width env)
[ "$dpi" = 2800 ] || fail "with Xft.dpi 192 the editor opens $dpi px wide, not 2800"
echo "with Xft.dpi 192 it opens at 2800 px"
echo PASS
