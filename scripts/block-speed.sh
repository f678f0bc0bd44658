#!/usr/bin/env bash
# The built VST3 and LV2 in the framework's hosts, the busy setting (every band,
# shelves, Focus, Air, Depth, both delays, Density, noise), 48 kHz stereo: the
# real-time factor of the process calls alone at block sizes 16 to 4096; and the
# VST3 with the plug-in bypassed (its own work then is a delayed copy: what remains
# is mostly the format wrapper's; the framework's LV2 host passes no bypass on). Another build's plug-ins: scripts/block-speed.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
artefacts="$(realpath "${1:-build}")/FB12Tesselon_artefacts/Release"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FB12_COMMON_DOCUMENTS="$work/docs" HOME="$work"
mkdir -p "$HOME/.lv2"
ln -s "$(realpath "$artefacts/LV2/FB12 Tesselon.lv2")" "$HOME/.lv2/"
uri="https://vantorra.com/plugins/fb12-tesselon"

source scripts/busy-setting.sh
busy=("${busy_set[@]}")

for format in VST3 LV2; do
  plugin="$(realpath "$artefacts/VST3/FB12 Tesselon.vst3")"
  [ "$format" = LV2 ] && plugin="$uri"
  echo "== $format, busy"
  "$bin/fb12_host" "$format" "$plugin" speed "${busy[@]}"
done
# Digital silence once every tail has rung out, against the same setting with sound
# (without the noise floor, which never lets the signal path rest).
quiet=("${busy[@]/Floor Noise=1/Floor Noise=0}")
echo "== LV2, busy without the noise floor"
"$bin/fb12_host" LV2 "$uri" speed "${quiet[@]}"
echo "== LV2, busy without the noise floor, digital silence"
"$bin/fb12_host" LV2 "$uri" speed "${quiet[@]}" --silence
echo "== VST3, bypassed"
"$bin/fb12_host" VST3 "$(realpath "$artefacts/VST3/FB12 Tesselon.vst3")" speed --set "Bypass SW=1"
