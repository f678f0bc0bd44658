#!/usr/bin/env bash
# The one build step that runs the plug-in, the LV2 manifest helper, writes nothing
# outside the build tree: run as the build runs it (on a copy of the bundle), with a
# temporary HOME, then look for anything new in the machine's shared places and in
# the real home folder.
set -euo pipefail
HELPER="$1"                 # the build's juce_lv2_helper
BUNDLE="$(realpath "$2")"   # the built .lv2 bundle

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
real_home="$HOME"
cp -r "$BUNDLE" "$work/bundle.lv2"
rm -f "$work/bundle.lv2/"*.ttl
touch "$work/marker"
sleep 1
HOME="$work/home" XDG_DATA_HOME= "$HELPER" "$work/bundle.lv2/$(basename "$BUNDLE" .lv2 | sed 's/^/lib/').so" >/dev/null
[ -s "$work/bundle.lv2/manifest.ttl" ] || { echo "FAIL: the helper wrote no manifest"; exit 1; }

mkdir -p "$work/home"
new=$( (find "$work/home" -mindepth 1; find /opt /usr/local /var/tmp "$real_home" -xdev -newer "$work/marker" \
        -not -path "$work/*" -not -path "$real_home/.ccache*" -not -path "$real_home/.cache/ccache*") 2>/dev/null || true)
if [ -n "$new" ]; then
  echo "FAIL: the manifest step wrote outside the build tree:"
  echo "$new" | head -n 20
  exit 1
fi
echo "PASS: the manifest step wrote only its .ttl files (and its own folder in the build tree)"
