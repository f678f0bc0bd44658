#!/usr/bin/env bash
# Instructions per sample of the float callback, busy setting, 48 kHz stereo, at the
# given block sizes (default 16 32 512), counted by callgrind: unlike times on a
# shared machine they do not move between runs. The count is the difference between
# a 14-second and an 8-second render, so the first seconds, while the filters'
# coefficient glides settle, are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
fb12="$PWD/build/bin/fb12"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FB12_COMMON_DOCUMENTS="$work/docs"
sox -n -r 48000 -c 2 -b 16 "$work/short.wav" synth 8 whitenoise vol 0.25
sox -n -r 48000 -c 2 -b 16 "$work/long.wav" synth 14 whitenoise vol 0.25

busy=()
for setting in vt_fb12_125hz_sldr=0.5 vt_fb12_175hz_sldr=0.55 vt_fb12_250hz_sldr=0.6 vt_fb12_350hz_sldr=0.65 \
               vt_fb12_500hz_sldr=0.7 vt_fb12_750hz_sldr=0.75 vt_fb12_1000hz_sldr=0.8 vt_fb12_1400hz_sldr=0.85 \
               vt_fb12_2000hz_sldr=0.9 vt_fb12_2800hz_sldr=0.95 vt_fb12_4000hz_sldr=0.97 vt_fb12_5600hz_sldr=1 \
               vt_fb12_lpfgain_sldr=0.8 vt_fb12_hpfgain_sldr=0.6 vt_fb12_tilt_sldr=50 vt_fb12_lpfact_btn=1 \
               vt_fb12_lpffreq_sldr=9000 vt_fb12_lpfres_sldr=0.6 vt_fb12_hpfact_btn=1 vt_fb12_hpffreq_sldr=60 \
               vt_fb12_hpfres_sldr=0.5 vt_fb12_ldelayact_btn=1 vt_fb12_rdelayact_btn=1 vt_fb12_ldelay_sldr=12 \
               vt_fb12_rdelay_sldr=30 vt_fb12_drive_sldr=0.7 vt_fb12_noise_btn=1; do
  busy+=(--set "$setting")
done

count() { # input block -> instructions inside the float callback
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" --toggle-collect='PluginProcessor::processBlock(*' \
    "$fb12" render "$1" "$work/out.wav" --block "$2" --precision float "${busy[@]}" > /dev/null 2>&1
  callgrind_annotate "$work/cg.out" | awk '/PROGRAM TOTALS/ { gsub (",", "", $1); print $1 }'
}

blocks=("$@")
[ ${#blocks[@]} -gt 0 ] || blocks=(16 32 512)
echo "block	instructions per sample"
for block in "${blocks[@]}"; do
  short=$(count "$work/short.wav" "$block")
  long=$(count "$work/long.wav" "$block")
  echo "$block	$(( (long - short) / (6 * 48000) ))"
done
