#!/usr/bin/env bash
# The renderer on many files: 16 stereo files of 30 s at 48 kHz with the busy setting
# at OS type 2, one at a time (-j 1) and two at once (-j 2), and the same batch with
# its progress line on a terminal against a plain pipe. Best of three each.
# Usage: bench/batch_render.sh [path/to/fb12]
set -euo pipefail
cd "$(dirname "$0")/.."
fb12="$(realpath "${1:-build/bin/fb12}")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"
for i in $(seq -w 1 16); do
  sox -n -r 48000 -c 2 -b 24 "$work/in/stem $i.wav" synth 30 pinknoise vol 0.25 2>/dev/null
done
busy=(--set "OS SW=on" --set "OS Type=2" --set "Foundation=80%" --set "High Bloom=60%" --set "Focus=50"
      --set "Air SW=on" --set "Air=9kHz" --set "Edge Air=0.6" --set "Depth SW=on" --set "Depth=60Hz" --set "Edge Depth=0.5"
      --set "Time L SW=on" --set "Time R SW=on" --set "Time L=12ms" --set "Time R=30ms" --set "Density=70%" --set "Floor Noise=on")
for band in 125 175 250 350 500 700 1000 1400 2000 2800 4000 5600; do busy+=(--set "$band Hz=75%"); done

best() { # best wall time of three runs of the command, in seconds
  local best=""
  for _ in 1 2 3; do
    rm -rf "$work/out"
    local start end
    start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
    best=$(python3 -c "import sys; t=$end-$start; b='$best'; print(t if not b else min(t, float(b)))")
  done
  echo "$best"
}
one=$(best "$fb12" render "$work/in" -o "$work/out" -j 1 "${busy[@]}")
two=$(best "$fb12" render "$work/in" -o "$work/out" -j 2 "${busy[@]}")
pipe=$(best "$fb12" render "$work/in" -o "$work/out" -j 2 "${busy[@]}")
command -v script >/dev/null || { echo "script (util-linux) is missing"; exit 1; }
quoted=$(printf "%q " "$fb12" render "$work/in" -o "$work/out" -j 2 "${busy[@]}")
terminal=$(best script -qfc "$quoted" /dev/null)
python3 - "$one" "$two" "$pipe" "$terminal" <<'PY'
import sys
one, two, pipe, terminal = map(float, sys.argv[1:])
audio = 16 * 30.0
print(f"16 files of 30 s, busy setting, OS type 2 ({audio:.0f} s of audio)")
print(f"  -j 1: {one:6.2f} s ({audio / one:5.1f}x real time)")
print(f"  -j 2: {two:6.2f} s ({audio / two:5.1f}x real time), {two / one:.2f} of -j 1")
print(f"  progress on a terminal against a pipe (-j 2): {terminal:6.2f} s against {pipe:6.2f} s ({100 * (terminal / pipe - 1):+.1f} %)")
PY
