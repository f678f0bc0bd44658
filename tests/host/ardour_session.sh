#!/usr/bin/env bash
# Ardour 7, headless (its Lua session with the dummy backend): a session with the
# built VST3 and LV2 on one track, several parameters of each set and oversampling
# switched on, saved, closed and loaded again; every value and the latency Ardour
# reports must come back.
set -euo pipefail
VST3_DIR="$(realpath "$1")" # the folder holding the .vst3 bundle
LV2_DIR="$(realpath "$2")"  # the folder holding the .lv2 bundle
here="$(dirname "$(realpath "$0")")"
. "$here/ardour_headless.sh"
headless_ardour_home "$VST3_DIR" "$LV2_DIR"

run() { timeout 300 ardour7-lua "$here/ardour_session.lua" "$@" 2>&1 | grep -E "^(FAIL|created|every|VST3|LV2 )" || true; }
run create "$work/session" "$work/expected" | tee "$work/create.log"
grep -q "^created and saved" "$work/create.log" || exit 1
run reload "$work/session" "$work/expected" | tee "$work/reload.log"
grep -q "^every value and the latency Ardour reports came back" "$work/reload.log" || exit 1

# The LV2's values as the reloaded plug-in saved them again (Ardour keeps one state
# folder when the new state equals the one before).
python3 - "$work/session/plugins" "$work/expected" <<'PY'
import glob, os, re, sys
states = sorted(glob.glob(os.path.join(sys.argv[1], "*", "state*", "state.ttl")),
                key=lambda p: int(re.search(r"state(\d+)$", os.path.dirname(p)).group(1)))
if not states:
    sys.exit("FAIL: Ardour saved no state for the LV2")
text = open(states[-1], encoding="utf-8").read()
encoded = re.search(r':StateString> "([^"]*)"', text).group(1)
# The framework's base-64 form: "size." then 6-bit characters, low bits first.
size, chars = encoded.split(".", 1)
table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
value = 0
for i, c in enumerate(chars):
    value |= table.index(c) << (6 * i)
data = value.to_bytes((6 * len(chars) + 7) // 8, "little")[: int(size)]
xml = data[8 : 8 + int.from_bytes(data[4:8], "little")].decode()
failures = 0
for line in open(sys.argv[2], encoding="utf-8"):
    kind, key, expected = line.rstrip("\n").split("\t")
    if kind != "LV2" or key == "latency":
        continue
    found = re.search(r'<PARAM id="%s" value="([^"]*)"' % re.escape(key), xml)
    now = float(found.group(1)) if found else float("nan")
    ok = abs(now - float(expected)) <= 1e-4 * max(1.0, abs(float(expected)))
    failures += not ok
    print("LV2   %-20s saved %12.6f  reloaded %12.6f  %s" % (key, float(expected), now, "ok" if ok else "DIFFERS"))
if failures:
    sys.exit("FAIL: %d LV2 values did not come back" % failures)
PY
echo PASS
