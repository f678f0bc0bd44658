#!/usr/bin/env bash
# The built VST3 and LV2 in a host made of the framework's own hosting classes:
# parameters, rendering against `fb12 render`, state round trip and latency.
set -euo pipefail
BIN="$1"          # folder with fb12 and fb12_host
VST3="$(realpath "$2")"   # the .vst3 bundle
LV2_BUNDLE="$(realpath "$3")"   # the .lv2 bundle
URI="$4"
SOURCE="$(realpath "$5")"   # the source tree (the released program list)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FB12_COMMON_DOCUMENTS="$work/docs" HOME="$work"
mkdir -p "$HOME/.lv2"
# The framework's LV2 host only scans the system and user folders: link ours in.
ln -s "$LV2_BUNDLE" "$HOME/.lv2/"

fail() { echo "FAIL: $*"; exit 1; }

"$BIN/fb12" params > "$work/params.tsv"
[ "$(wc -l < "$work/params.tsv")" -eq 54 ] || fail "fb12 params does not list 54 parameters"
cut -f3 "$work/params.tsv" > "$work/names.txt"
cut -f2 "$work/params.tsv" | sort > "$work/ids.txt"

# VST3: 54 parameters in table order with their names (VST3 identifies them by hashed numbers).
# The wrapper adds the program choice at the end.
"$BIN/fb12_host" VST3 "$VST3" params > "$work/vst3.tsv"
[ "$(tail -n1 "$work/vst3.tsv" | cut -f3)" = Program ] || fail "the VST3 has no program parameter"
head -n -1 "$work/vst3.tsv" | cut -f3 | diff - "$work/names.txt" > /dev/null || fail "VST3 parameter names differ"
echo "VST3 lists the 54 parameters in order, then the program"

# LV2: every parameter ID appears (ports are listed by URI), plus the wrapper's own enable port.
"$BIN/fb12_host" LV2 "$URI" params > "$work/lv2.tsv"
grep -o 'vt_fb12_[a-z0-9_]*' "$work/lv2.tsv" | sort | diff - "$work/ids.txt" > /dev/null || fail "LV2 parameter IDs differ"
echo "LV2 lists all 54 parameter IDs"

# The same settings rendered by both hosts and by the command-line tool.
sox -n -r 48000 -c 2 -b 24 "$work/in.wav" synth 1.5 sine 220 sine 1800 gain -8
names=("Focus=-35" "TX=3" "Time L=12.5" "Time L SW=1" "Air SW=1" "Air=9000" "Edge Air=0.3" "Depth SW=1" "Depth=60" "Delta Vol=3" "OS SW=1" "OS Type=0")
ids=(vt_fb12_tilt_sldr=-35 vt_fb12_tx_sldr=3 vt_fb12_ldelay_sldr=12.5 vt_fb12_ldelayact_btn=1 vt_fb12_lpfact_btn=1
     vt_fb12_lpffreq_sldr=9000 vt_fb12_lpfres_sldr=0.3 vt_fb12_hpfact_btn=1 vt_fb12_hpffreq_sldr=60 vt_fb12_outgain_sldr=3
     vt_fb12_os_btn=1 vt_fb12_ostype_sldr=0)
cli_args=(); for s in "${ids[@]}"; do cli_args+=(--set "$s"); done
host_args=(); for s in "${names[@]}"; do host_args+=(--set "$s"); done

# --raw: a host hears the output as it comes, delayed by the latency.
"$BIN/fb12" render "$work/in.wav" "$work/cli.wav" "${cli_args[@]}" --raw | tee "$work/cli.log"
for format in VST3 LV2; do
  plugin="$VST3"; [ "$format" = LV2 ] && plugin="$URI"
  "$BIN/fb12_host" "$format" "$plugin" render "$work/in.wav" "$work/$format.wav" "${host_args[@]}" | tee "$work/$format.log"
  diff <(grep -o 'latency: [0-9]* samples' "$work/cli.log") <(grep -o 'latency: [0-9]* samples' "$work/$format.log") || fail "$format reports another latency"
  "$BIN/fb12_host" compare "$work/cli.wav" "$work/$format.wav" 1e-6 0.25 || fail "$format output differs from fb12 render"
  # Text that is not a number ("nan", "inf"), turned into a value by the plug-in and
  # written back by the host, changes nothing. (An LV2 host turns text into a value
  # itself, with its own clamping, so this is the VST3's.)
  if [ "$format" = VST3 ]; then
    bad=(--set "Main Out=nan" --set "Focus=nan" --set "Blend=inf" --set "Air=-inf")
    "$BIN/fb12_host" "$format" "$plugin" render "$work/in.wav" "$work/${format}nan.wav" "${host_args[@]}" "${bad[@]}" >/dev/null
    "$BIN/fb12_host" compare "$work/$format.wav" "$work/${format}nan.wav" 0 0.25 || fail "$format took a value that is not a number"
  fi
  "$BIN/fb12_host" "$format" "$plugin" roundtrip || fail "$format state round trip"
  "$BIN/fb12_host" "$format" "$plugin" latency || fail "$format latency change not seen by the host"
done

# The programs: the Default and every factory preset, in the released order, in the
# VST3's program list and as the LV2's presets.
"$BIN/fb12_host" VST3 "$VST3" programs | cut -f2 | diff - "$SOURCE/tests/golden/programs.txt" >/dev/null \
  || fail "the VST3's program list is not the Default and the factory presets in order"
# Each LV2 preset restores the program of its label: the host applies the preset's
# state, whose one entry is the program number.
python3 - "$LV2_BUNDLE/manifest.ttl" "$SOURCE/tests/golden/programs.txt" <<'PY' || fail "the LV2's presets do not each hold the program of their label"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
programs = [line.rstrip("\n") for line in open(sys.argv[2], encoding="utf-8") if line.strip()]
found = dict(re.findall(r'rdfs:label "([^"]*)" ;\s*state:state \[ <[^>]*:Program> "(\d+)"', text))
missing = [name for name in programs if name not in found]
wrong = [name for name in programs if name in found and int(found[name]) != programs.index(name)]
print("LV2 presets:", len(found), "missing:", missing, "wrong program:", wrong)
sys.exit(1 if missing or wrong or len(found) != len(programs) else 0)
PY
echo "The VST3 lists the $(wc -l <"$SOURCE/tests/golden/programs.txt") programs in order; each LV2 preset restores the program of its label"

# A program chosen in the host sounds as its preset file loaded in the plug-in (as the
# browser loads it; here by the command-line tool).
"$BIN/fb12" factory-presets "$work/library" >/dev/null
for program in 1 36; do
  name=$(sed -n "$((program + 1))p" "$SOURCE/tests/golden/programs.txt")
  "$BIN/fb12" render "$work/in.wav" "$work/preset.wav" --preset "$work/library/$name.FB12preset" --raw >/dev/null
  # (The framework's LV2 host applies another preset than the one it names at a
  # number, so the LV2's presets are checked by their contents above.)
  "$BIN/fb12_host" VST3 "$VST3" render "$work/in.wav" "$work/program.wav" --program "$program" >/dev/null
  "$BIN/fb12_host" compare "$work/preset.wav" "$work/program.wav" 1e-6 0.25 >/dev/null \
    || fail "VST3 program $program does not sound like the preset $name"
done
echo "A program chosen in the VST3 sounds as its preset loaded from the library"
! LV2_PATH="$(dirname "$LV2_BUNDLE")" lv2info "$URI" 2>/dev/null | grep -q "Email: file:" || fail "the LV2 gives its own file as the maker's e-mail"

for format in VST3 LV2; do
  plugin="$VST3"; [ "$format" = LV2 ] && plugin="$URI"
  # Random values written by the host, a state load, every value read back exactly.
  "$BIN/fb12_host" "$format" "$plugin" restore 6 | tail -n 3 || fail "$format does not report the restored values exactly"
  # No heap allocation in the process calls after the first block.
  "$BIN/fb12_host" "$format" "$plugin" allocations || fail "$format allocates while processing"
done
echo "PASS"
