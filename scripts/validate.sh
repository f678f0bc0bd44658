#!/usr/bin/env bash
# Runs the validators hosts and users trust on the built plug-ins: pluginval at
# strictness 10 on the VST3 in five randomised test orders (fixed seeds) and on the
# LV2 by its URI, and Steinberg's validator in extensive mode on the VST3.
# The validators come from PLUGINVAL and VST3_VALIDATOR, else from the PATH.
set -uo pipefail
cd "$(dirname "$0")/.."

pluginval="${PLUGINVAL:-$(command -v pluginval || true)}"
vst3validator="${VST3_VALIDATOR:-$(command -v vst3-validator || true)}"
if [ ! -x "$pluginval" ] || [ ! -x "$vst3validator" ]; then
  echo "validate: pluginval and vst3-validator not found: set PLUGINVAL=... and VST3_VALIDATOR=... or put them on the PATH"
  exit 1
fi
pluginval=$(realpath "$pluginval")
vst3validator=$(realpath "$vst3validator")

artefacts="$PWD/build/FB12Tesselon_artefacts/Release"
vst3="$artefacts/VST3/FB12 Tesselon.vst3"
lv2="$artefacts/LV2/FB12 Tesselon.lv2"
uri="https://vantorra.com/plugins/fb12-tesselon"
# Fixed orders. Not 0x2b7e151: there "Allocations during process" is the first test
# to process in single precision, and pluginval's own VST3 hosting code then grows
# its per-bus channel-pointer vectors on the audio thread (two 8- and 16-byte
# allocations, no plug-in code on the stack), which any plug-in fails.
seeds=(0x1234567 0x3a5f0c1 0x4c1d2e3 0x5d00f1e 0x6e2f0a7)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.lv2" "$work/docs" "$work/settings" "$work/empty"
ln -s "$lv2" "$work/home/.lv2/"
export HOME="$work/home" FB12_COMMON_DOCUMENTS="$work/docs" FB12_USER_SETTINGS="$work/settings"

failures=0
# Runs one validation; on failure prints the validator's own failure lines.
check() {
  local label="$1" pattern="$2"
  shift 2
  local log="$work/log"
  if "$@" >"$log" 2>&1; then
    echo "PASS  $label"
  else
    echo "FAIL  $label"
    grep -E "$pattern" "$log" | head -n 40 | sed 's/^/      /'
    tail -n 5 "$log" | sed 's/^/      /'
    failures=$((failures + 1))
  fi
}

for seed in "${seeds[@]}"; do
  check "pluginval, strictness 10, VST3, seed $seed" '!!!|FAILED|\*\*\*' \
    xvfb-run -a "$pluginval" --strictness-level 10 --randomise --random-seed "$seed" \
      --validate "$vst3" --timeout-ms 300000
done

# The LV2 by its URI; as root the machine's other LV2 plug-ins are hidden from the
# scan in a private mount namespace.
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  check "pluginval, strictness 10, LV2 $uri" '!!!|FAILED|\*\*\*' \
    unshare -m --propagation private sh -c 'mount --bind "$0" /usr/lib/lv2 && exec xvfb-run -a "$1" --strictness-level 10 --validate "$2" --timeout-ms 300000' \
      "$work/empty" "$pluginval" "$uri"
else
  check "pluginval, strictness 10, LV2 $uri" '!!!|FAILED|\*\*\*' \
    xvfb-run -a "$pluginval" --strictness-level 10 --validate "$uri" --timeout-ms 300000
fi

check "Steinberg's VST3 validator, extensive" '\[(Failed|FAILED)\]|Failed|ERROR|Result:' \
  xvfb-run -a "$vst3validator" -e "$vst3"
grep -h "Result:" "$work/log" 2>/dev/null | tail -n 1 | sed 's/^/      /'

if [ "$failures" -ne 0 ]; then
  echo "validate: $failures of $((${#seeds[@]} + 2)) validations failed"
  exit 1
fi
echo "validate: all $((${#seeds[@]} + 2)) validations passed"
