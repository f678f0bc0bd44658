#!/usr/bin/env bash
# Renders a short generated file through the effect and shows where the plug-ins are.
set -euo pipefail
cd "$(dirname "$0")/.."
out="build/demo"
mkdir -p "$out"
# Keep the demo's Default preset away from the machine's shared folder.
export FB12_COMMON_DOCUMENTS="$PWD/$out/documents"

sox -n -r 48000 -c 2 -b 24 "$out/demo-in.wav" synth 4 pluck C3 pluck G3 tremolo 3 40 gain -6 fade 0.01 4 0.5
./build/bin/fb12 render "$out/demo-in.wav" "$out/demo-out.wav" \
    --set vt_fb12_250hz_sldr=0.8 --set vt_fb12_1000hz_sldr=0.6 --set vt_fb12_4000hz_sldr=0.7 \
    --set vt_fb12_lpfgain_sldr=0.5 --set vt_fb12_hpfgain_sldr=0.4 --set vt_fb12_tilt_sldr=20 \
    --set vt_fb12_drive_sldr=0.6 --set vt_fb12_lpfact_btn=1 --set vt_fb12_lpffreq_sldr=12000 \
    --set vt_fb12_ldelayact_btn=1 --set vt_fb12_ldelay_sldr=8 --set vt_fb12_mix_sldr=0.7

art="build/FB12Tesselon_artefacts/Release"
echo
echo "Demo input:  $PWD/$out/demo-in.wav"
echo "Demo output: $PWD/$out/demo-out.wav"
echo "VST3:        $PWD/$art/VST3/FB12 Tesselon.vst3"
echo "LV2:         $PWD/$art/LV2/FB12 Tesselon.lv2"
echo "Standalone:  $PWD/$art/Standalone/FB12 Tesselon"
