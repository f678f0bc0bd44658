#!/usr/bin/env bash
# The built LV2 and x42's fil4 (Debian's x42-plugins) in one lilv host, 48 kHz stereo
# pink noise at host blocks of 16, 32, 64 and 512 samples: the audio thread's CPU
# time, best of five alternating rounds, and this plug-in's speed over fil4's.
# This plug-in runs the busy setting with the noise floor; fil4 runs every section
# it has (high- and low-pass, both shelves, four bells, none at 0 dB).
# Options go to the host (--blocks 16,512 --rounds 5 --seconds 4 --silence);
# another build's plug-in (this build's host): BUILD_DIR=... scripts/lv2-side-by-side.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${BUILD_DIR:-build}")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lv2"
ln -s "$build/FB12Tesselon_artefacts/Release/LV2/FB12 Tesselon.lv2" "$work/lv2/"
export LV2_PATH="$work/lv2:/usr/lib/lv2" HOME="$work" FB12_COMMON_DOCUMENTS="$work/docs"

source scripts/busy-setting.sh

fil4="http://gareus.org/oss/lv2/fil4#stereo"
fil4+=",HighPass=1,HPfreq=30,LowPass=1,LPfreq=18000,LSsec=1,LSgain=3,HSsec=1,HSgain=-2"
fil4+=",sec1=1,gain1=2,sec2=1,gain2=-3,sec3=1,gain3=2.5,sec4=1,gain4=-1.5"

# fil4 twice: as inserted (its defaults: every section on, at 0 dB) and with every
# section doing something.
"$PWD/build/bin/fb12_lv2_side_by_side" "$@" "$busy_lv2" "http://gareus.org/oss/lv2/fil4#stereo" "$fil4"
