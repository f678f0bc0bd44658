#!/usr/bin/env bash
# Draws the documentation's pictures from the real plug-in: the editor at 1x and 2x,
# the browser, the response overlay with pink noise playing and the About card
# (fb12_snapshots); a tooltip and an alert from the Standalone in a real X window,
# as a user meets them; the inline display in Ardour's mixer strip; and the
# magnitude responses of a few settings (fb12 response), into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
./build/bin/fb12_snapshots docs > /dev/null
FB12_SHOTS="$PWD/docs" ./tests/host/standalone_in_xvfb.sh "build/FB12Tesselon_artefacts/Release/Standalone/FB12 Tesselon" build/resources/printed-labels.tsv > /dev/null
echo "docs/editor-tooltip.png"; echo "docs/alert.png"; echo "docs/match-level.png"
# The LV2's inline display in Ardour's mixer strip (Ardour's window needs root for
# JACK's private /dev/shm: skipped elsewhere).
FB12_SHOTS="$PWD/docs" ./tests/host/ardour_gui_keys.sh build/FB12Tesselon_artefacts/Release/VST3 build/FB12Tesselon_artefacts/Release/LV2 > /dev/null \
  && echo "docs/ardour-inline-display.png" || echo "docs/ardour-inline-display.png: not drawn (Ardour's window did not run here)"
mkdir -p docs/responses
plot() { local name="$1"; shift; ./build/bin/fb12 response "docs/responses/$name.png" --seed 1 "$@" > /dev/null; echo "docs/responses/$name.png"; }

# Three bands raised, heard wet only and on both sides, with each Q table.
bands=(--set vt_fb12_250hz_sldr=0.8 --set vt_fb12_1000hz_sldr=1 --set vt_fb12_4000hz_sldr=0.7
       --set vt_fb12_mix_sldr=1 --set vt_fb12_split_btn=0)
plot q-table-a "${bands[@]}" --title "Q table A: 250 Hz, 1 kHz and 4 kHz raised, wet only"
plot q-table-b "${bands[@]}" --title "Q table B: 250 Hz, 1 kHz and 4 kHz raised, wet only" --set vt_fb12_a_btn=0 --set vt_fb12_b_btn=1
plot q-table-c "${bands[@]}" --title "Q table C: 250 Hz, 1 kHz and 4 kHz raised, wet only" --set vt_fb12_a_btn=0 --set vt_fb12_c_btn=1

# Focus at both ends, every band at half level.
half=(); for b in 125 175 250 350 500 750 1000 1400 2000 2800 4000 5600; do half+=(--set "vt_fb12_${b}hz_sldr=0.5"); done
plot focus-low --title "Focus at L 100: every band at 50 %, wet only" "${half[@]}" --set vt_fb12_mix_sldr=1 --set vt_fb12_split_btn=0 --set vt_fb12_tilt_sldr=-100
plot focus-high --title "Focus at H 100: every band at 50 %, wet only" "${half[@]}" --set vt_fb12_mix_sldr=1 --set vt_fb12_split_btn=0 --set vt_fb12_tilt_sldr=100

# Air and Depth at full resonance, over every band at half level.
plot air-depth --title "Air 8 kHz and Depth 120 Hz at full Edge, every band at 50 %" "${half[@]}" --set vt_fb12_mix_sldr=1 --set vt_fb12_split_btn=0 \
  --set vt_fb12_lpfact_btn=1 --set vt_fb12_lpffreq_sldr=8000 --set vt_fb12_lpfres_sldr=1 \
  --set vt_fb12_hpfact_btn=1 --set vt_fb12_hpffreq_sldr=120 --set vt_fb12_hpfres_sldr=1
