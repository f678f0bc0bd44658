#!/usr/bin/env bash
# The Standalone's editor idling in a real window (Xvfb): the process's CPU time
# over 10 seconds, as a share of one core, and its resident memory.
set -euo pipefail
APP="${1:-build/FB12Tesselon_artefacts/Release/Standalone/FB12 Tesselon}"
work=$(mktemp -d)
trap 'kill ${app:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work" FB12_COMMON_DOCUMENTS="$work/docs" FB12_USER_SETTINGS="$work/settings"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
"$APP" >/dev/null 2>&1 &
app=$!
xdotool search --sync --onlyvisible --pid "$app" >/dev/null
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks); sleep 10; after=$(ticks)
rss=$(awk '/VmRSS/{print $2}' "/proc/$app/status")
echo "idle editor: $(python3 -c "print(f'{100 * ($after - $before) / $hz / 10:.2f}')") % of one core over 10 s, resident $((rss / 1024)) MB"
