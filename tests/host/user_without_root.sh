#!/usr/bin/env bash
# A user without root: the built LV2 in the framework's host creates the Default
# preset below the user's own data folder (the machine-wide folder needs root), and
# the renderer's --default-preset finds it there. Runs as "nobody" with a temporary
# home; skipped (exit 77) where the test cannot switch users.
set -euo pipefail
HOST="$(realpath "$1")"       # fb12_host
CLI="$(realpath "$2")"        # fb12
LV2_BUNDLE="$(realpath "$3")" # the .lv2 bundle
URI="$4"

if [ "$(id -u)" != 0 ] || ! command -v runuser >/dev/null; then
  echo "SKIP: needs root to run as another user"; exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/home/.lv2"
ln -s "$LV2_BUNDLE" "$work/home/.lv2/"
sox -n -r 48000 -c 2 -b 24 "$work/in.wav" synth 0.5 pinknoise vol 0.25 2>/dev/null
chown -R nobody "$work/home"
chmod 644 "$work/in.wav"
mkdir "$work/out" && chown nobody "$work/out"

as_user() { runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME="$work/home" "$@"; }
machine_wide="/opt/Vantorra/FB12 Tesselon/Presets"
before=$( [ -e "$machine_wide" ] && echo yes || echo no )

as_user "$HOST" LV2 "$URI" params >/dev/null
default="$work/home/.local/share/Vantorra/FB12 Tesselon/Presets/Default.FB12preset"
[ -s "$default" ] || { echo "FAIL: no Default preset below the user's home"; find "$work/home" | head; exit 1; }
[ "$before" = yes ] || [ ! -e "$machine_wide" ] || { echo "FAIL: a user without root created $machine_wide"; exit 1; }
echo "the LV2 created $default"

as_user "$CLI" render "$work/in.wav" "$work/out/out.wav" --default-preset >/dev/null
[ -s "$work/out/out.wav" ] || { echo "FAIL: the renderer did not render with the user's Default preset"; exit 1; }
echo "the renderer found it"

# The factory presets into a folder this user may not write: a non-zero exit with
# the reason, never "wrote 0" and success.
mkdir "$work/locked" && chmod 555 "$work/locked"
if out=$(as_user "$CLI" factory-presets "$work/locked" 2>&1); then
  echo "FAIL: factory-presets into a folder it cannot write reported success: $out"; exit 1
fi
case "$out" in *"cannot"*) ;; *) echo "FAIL: no reason given: $out"; exit 1 ;; esac
echo "factory-presets into a read-only folder: $out"
echo PASS
