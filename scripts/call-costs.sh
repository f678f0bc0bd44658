#!/usr/bin/env bash
# What one process call costs, in instructions (callgrind: they do not move between
# runs), in the built LV2 (a lilv host) and VST3 (the framework's host), busy setting
# with the noise floor, 48 kHz stereo, once every glide has arrived:
#   wrapper: the format wrapper's own work around the plug-in's process call;
#   set-up:  the plug-in's work around its signal path (conversions, the dry line,
#            settings, checks);
#   DSP:     the signal path's wet processing (bands, delays, saturation, filters, mix).
# Each is the difference between a longer and a shorter run, per call.
# Another build's plug-ins: BUILD_DIR=... scripts/call-costs.sh [block...]
set -euo pipefail
cd "$(dirname "$0")/.."
tools="$PWD/build/bin"
build="$(realpath "${BUILD_DIR:-build}")"
artefacts="$build/FB12Tesselon_artefacts/Release"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lv2" "$work/docs"
ln -s "$artefacts/LV2/FB12 Tesselon.lv2" "$work/lv2/"
export LV2_PATH="$work/lv2" HOME="$work" FB12_COMMON_DOCUMENTS="$work/docs"

source scripts/busy-setting.sh

# Inclusive instructions of the three functions in one callgrind run.
measure() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" > /dev/null 2>&1
  callgrind_annotate --inclusive=yes --threshold=100 "$work/cg.out" 2>/dev/null | awk -v entry="$entry" '
    { gsub (",", "", $1) }
    index ($0, entry) && call == ""                                   { call = $1 }
    /PluginProcessor::processBlock\(juce::AudioBuffer<float>/ && plugin == "" { plugin = $1 }
    /SignalPath::processWet\(/ && wet == ""                           { wet = $1 }
    END { print call, plugin, wet }'
}

report() { # format block calls short-run long-run
  read -r c1 p1 w1 <<< "$4"
  read -r c2 p2 w2 <<< "$5"
  awk -v f="$1" -v b="$2" -v n="$3" -v c="$((c2 - c1))" -v p="$((p2 - p1))" -v w="$((w2 - w1))" \
    'BEGIN { printf "%s\t%d\t%.0f\t%.0f\t%.0f\t%.0f\t%.1f\n", f, b, (c - p) / n, (p - w) / n, w / n, c / n, c / n / b }'
}

blocks=("$@")
[ ${#blocks[@]} -gt 0 ] || blocks=(16 512)
echo -e "format\tblock\twrapper\tset-up\tDSP\tcall\tper sample"
for block in "${blocks[@]}"; do
  entry="LV2PluginInstance::run("
  short=$(measure "$tools/fb12_lv2_side_by_side" --blocks "$block" --rounds 1 --seconds 2 "$busy_lv2")
  long=$(measure "$tools/fb12_lv2_side_by_side" --blocks "$block" --rounds 1 --seconds 4 "$busy_lv2")
  report LV2 "$block" "$((2 * 48000 / block))" "$short" "$long"

  entry="JuceVST3Component::process("
  vst3="$artefacts/VST3/FB12 Tesselon.vst3"
  short=$(measure "$tools/fb12_host" VST3 "$vst3" speed --blocks "$block" --runs 1 "${busy_set[@]}")
  long=$(measure "$tools/fb12_host" VST3 "$vst3" speed --blocks "$block" --runs 3 "${busy_set[@]}")
  report VST3 "$block" "$((2 * 2 * 48000 / block))" "$short" "$long"
done
