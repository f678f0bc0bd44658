#!/usr/bin/env bash
# The built Standalone in a real X window (Xvfb), driven with real mouse and key
# events (xdotool) and checked from screenshots and from the state it stores when
# it quits: the panel's labels can be read (OCR), the preset browser opens and
# closes, Ctrl+S with the browser closed is left to the host, "Save as" refuses a
# hidden name with an alert that gives the keyboard back, a missing guide is reported
# in an alert that a click beside closes, a band knob dragged upward
# rises and a fine drag a tenth as far, a knob shows its tooltip, the About card
# opens and closes, the response overlay opens, closes and follows a knob turned
# under it, and the window comes back at the size it had when the Standalone quit. With FB12_SHOTS=DIR the tooltip and the alert are kept there.
set -euo pipefail
APP="$1"    # the Standalone executable
LABELS="$2" # the artwork's table of the texts the panel prints
here="$(dirname "$(realpath "$0")")"
. "$here/own_display.sh"

work_folder_for_one_app
export HOME="$work/home" FB12_COMMON_DOCUMENTS="$work/docs" FB12_USER_SETTINGS="$work/settings"
mkdir -p "$HOME"

fail() { echo "FAIL: $*"; exit 1; }

# A display of our own, on a number the server picks.
own_display 2700x1500

start() {
  "$APP" >"$work/app.log" 2>&1 &
  app=$!
  window=$(xdotool search --sync --onlyvisible --pid "$app" | head -n1)
  sleep 2
}
# The editor opens at its smallest size (1400 x 399, 1.2 pixels per base unit of the
# panel's layout) and fills the bottom of the window inside a 4-pixel border, below
# the framework's title bar and notice bar. Places below are in base units.
EW=1400 EH=399
u() { echo $(( ($1 * 6 + 2) / 5 )); } # base units to pixels
geometry() {
  eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/{print "wx="$4} /Absolute upper-left Y/{print "wy="$4} /Width:/{print "ww="$2} /Height:/{print "wh="$2}')"
  ex=$((wx + (ww - EW) / 2)); ey=$((wy + wh - 4 - EH))
}
start
geometry
base_ww=$ww base_wh=$wh
echo "window $ww x $wh at $wx,$wy; editor at $ex,$ey"

at() { xdotool mousemove $((ex + $(u "$1"))) $((ey + $(u "$2"))); }
click() { at "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.6; }
shot() { import -window root "$work/$1.png"; }
# With FB12_SHOTS set, a window (or the editor) is kept there as NAME.png for the documentation.
keep() {
  [ -n "${FB12_SHOTS:-}" ] || return 0
  if [ -n "${2:-}" ]; then import -window "$2" "$FB12_SHOTS/$1.png"
  else import -window root -crop "${EW}x${EH}+$ex+$ey" +repage "$FB12_SHOTS/$1.png"; fi
}
# How much an editor region differs between two screenshots (0 = the same, 1 = inverted).
differs() {
  local area="$(u "${region[2]}")x$(u "${region[3]}")+$((ex + $(u "${region[0]}")))+$((ey + $(u "${region[1]}")))"
  convert "$work/$1.png" -crop "$area" +repage "$work/a.png"
  convert "$work/$2.png" -crop "$area" +repage "$work/b.png"
  compare -metric MAE "$work/a.png" "$work/b.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/'
}
above() { python3 -c "import sys; sys.exit(0 if float('$1') > $2 else 1)"; }

# The share of the name strip's pixels in the modified mark's red.
marked() {
  import -window root -crop "$(u 600)x$(u 24)+$((ex + $(u 280)))+$ey" +repage "$work/strip.png"
  convert "$work/strip.png" -fx "(r > 0.6 && r - g > 0.3) ? 1 : 0" -format "%[fx:mean*1000]" info:
}
hasMark() { above "$(marked)" 0.05; }

# A/B: each slot keeps its own modified mark. B starts as a copy of the unmodified
# Default; an edit there (the wheel over the 2 kHz knob, a second after the switch
# so that it counts as an edit) marks B alone.
hasMark && fail "the freshly opened Default shows the modified mark"
click 759 12; sleep 1.2   # to B
at 730 110; xdotool click 4 click 4 click 4; sleep 1.5
hasMark || fail "an edit in B shows no modified mark"
click 759 12              # to A
hasMark && fail "A, never edited, shows B's modified mark"
click 759 12              # and back to B
hasMark || fail "back in B, its modified mark is gone"
echo "each A/B slot keeps its own modified mark"

# The upper band knobs (125 and 250 Hz): under the browser and under the card.
region=(310 110 150 60)
shot closed

# Every text at the smallest size, measured from the window's pixels: capitals at
# least 7 pixels high (a lower-case letter's x-height 5), contrast at least 4.5 : 1.
convert "$work/closed.png" -crop "${EW}x${EH}+$ex+$ey" +repage "$work/closed-editor.png"
python3 "$here/measure_labels.py" "$work/closed-editor.png" "$LABELS" 1.2 >"$work/measured.txt" \
  || { cat "$work/measured.txt"; fail "texts on the panel at its smallest size are too small or too faint"; }
echo "every text on the panel at its smallest size: $(awk '$NF == "ok"' "$work/measured.txt" | wc -l) measured, capitals 7 px or more, contrast 4.5 : 1 or more"

# Every label printed on the panel can be read at the base size: an OCR of the
# window, enlarged three times, finds them.
convert "$work/closed.png" -crop "${EW}x${EH}+$ex+$ey" +repage -resize 300% -colorspace Gray -negate "$work/ocr.png"
read_text=$(tesseract "$work/ocr.png" stdout --psm 11 2>/dev/null | tr '\n' ' ' | tr -s ' ')
labels=("TX" "DELTA VOL" "MAIN OUT" "MUTE" "LOW END" "HIGH END" "DELAY" "DEPTH ON" "AIR ON" "Focus" "Blend"
        "Density" "Depth" "Air" "High Bloom" "Edge Depth" "Edge Air")
missed=(); for l in "${labels[@]}"; do grep -qF -- "$l" <<<"$read_text" || missed+=("$l"); done
[ "${#missed[@]}" -le 2 ] || fail "an OCR of the panel at its base size cannot read: ${missed[*]}"
echo "an OCR of the panel reads $(( ${#labels[@]} - ${#missed[@]} )) of ${#labels[@]} labels"

click 583 12   # the preset name
shot browser
above "$(differs closed browser)" 0.02 || fail "a click on the preset name does not open the browser"
click 60 60    # outside the browser
shot reclosed
above "$(differs closed reclosed)" 0.005 && fail "a click outside does not close the browser"
echo "preset browser opens and closes"

# The browser is closed: Ctrl+S belongs to the host, even with a preset selected
# in the hidden list and the settings changed (the wheel over the 1000 Hz knob).
presets="$FB12_COMMON_DOCUMENTS/Vantorra/FB12 Tesselon/Presets"
before=$(md5sum <"$presets/Default.FB12preset")
at 632 110; sleep 0.2
xdotool click 4 click 4 click 4; sleep 0.3
xdotool key ctrl+s; sleep 0.5
[ "$(md5sum <"$presets/Default.FB12preset")" = "$before" ] || fail "Ctrl+S with the browser closed overwrote the Default preset"
echo "Ctrl+S with the browser closed writes nothing"

# "Save as" with a name that would hide the file: refused, nothing written.
click 583 12   # open the browser
click 534 238  # Save as
xdotool key ctrl+a; xdotool type --delay 30 ".hidden"; sleep 0.3
region=(383 96 400 140) # where the alert opens, over the middle of the panel
shot typed
xdotool key Return; sleep 0.8
shot hiddenname
hidden=$(find "$presets" -name '.*' -not -name .factory-presets); [ -z "$hidden" ] || fail "Save as wrote a hidden file: $hidden"
above "$(differs typed hiddenname)" 0.02 || fail "a refused name shows no alert"
keep alert
xdotool key Return; sleep 0.6 # dismisses the message
shot dismissed
above "$(differs typed dismissed)" 0.01 && fail "Return does not dismiss the alert"
# The keyboard is back in the name field: Return there asks again (with the focus
# lost, it opened the main menu).
xdotool key Return; sleep 0.8
shot again
above "$(differs typed again)" 0.02 || fail "after the alert, Return no longer reaches the name field"
xdotool key Return; sleep 0.5
click 60 60; sleep 0.3
echo "Save as refuses a hidden name; the alert gives the keyboard back"

# Drag the 1000 Hz knob upward.
at 632 110; sleep 0.2
xdotool mousedown 1; sleep 0.1
for _ in $(seq 10); do xdotool mousemove_relative -- 0 -10; sleep 0.05; done
xdotool mouseup 1; sleep 0.5
echo "1000 Hz knob dragged up"

# The same drag on the 500 Hz knob with Ctrl held: the fine drag, a tenth as far.
at 534 110; sleep 0.2
xdotool keydown ctrl mousedown 1; sleep 0.1
for _ in $(seq 10); do xdotool mousemove_relative -- 0 -10; sleep 0.05; done
xdotool mouseup 1 keyup ctrl; sleep 0.5
echo "500 Hz knob dragged up with Ctrl"

# And on the 250 Hz knob with Shift held, as most plug-ins take a fine drag.
at 436 110; sleep 0.2
xdotool keydown shift mousedown 1; sleep 0.1
for _ in $(seq 10); do xdotool mousemove_relative -- 0 -10; sleep 0.05; done
xdotool mouseup 1 keyup shift; sleep 0.5
echo "250 Hz knob dragged up with Shift"

# The menu's About, from the keyboard once the menu is open.
click 1148 12
xdotool key Down Return; sleep 0.6
shot about
above "$(differs closed about)" 0.02 || fail "About does not show the version card"
click 1100 320 # outside the card
shot aboutclosed
above "$(differs closed aboutclosed)" 0.005 && fail "a click outside does not close the card"
echo "the About card opens and closes"

# Menu, Manuals, EN, Dark, User Guide with no guide installed: the alert in the
# device's look says so over the editor, and a click beside it closes it.
click 1148 12
xdotool key Down Down Right Right Right Return; sleep 0.8
shot noguide
above "$(differs aboutclosed noguide)" 0.02 || fail "a missing guide shows no alert"
convert "$work/noguide.png" -crop "${EW}x${EH}+$ex+$ey" +repage -resize 300% "$work/noguide3.png"
tesseract "$work/noguide3.png" - 2>/dev/null | tr '\n' ' ' | grep -q "not installed" || fail "the alert does not say the guide is not installed"
click 60 60
shot noguideclosed
above "$(differs aboutclosed noguideclosed)" 0.005 && fail "a click beside the missing-guide alert does not close it"
echo "a missing guide is reported in an alert that a click beside closes"

# Resting on a knob shows its tooltip.
at 632 110; sleep 0.3; xdotool mousemove_relative 1 1; sleep 1.6
shot tooltip
keep editor-tooltip
region=(440 114 150 24)
above "$(differs aboutclosed tooltip)" 0.02 || fail "resting on the 1000 Hz knob shows no tooltip"
echo "a knob shows its tooltip"
# Hovering shows the value in an opaque box: the band's printed label ("1K", amber)
# does not show through the number.
amber() {
  convert "$work/$1.png" -crop "$(u 36)x$(u 12)+$((ex + $(u 614)))+$((ey + $(u 147)))" +repage -fx "(r-b)>0.15" -format "%[fx:mean]" info:
}
above "$(amber closed)" 0.02 || fail "the 1K label is not where it is looked for"
above "$(amber tooltip)" 0.01 && fail "the 1K label shows through the value box"
echo "the value box hides the label beneath it"

# Match Level from the main menu: the Main Out caption lights in amber and its
# tooltip says the gain; it comes back with the session (checked after the restart).
lit() {
  convert "$work/$1.png" -crop "$(u 40)x$(u 12)+$((ex + $(u 942)))+$((ey + $(u 6)))" +repage -fx "(r-b)>0.3" -format "%[fx:mean]" info:
}
at 600 300; sleep 1.5; shot unmatched
above "$(lit unmatched)" 0.01 && fail "the Main Out caption is lit before Match Level is on"
click 1148 12
xdotool key Down Down Down Down Return; sleep 1
shot matched
above "$(lit matched)" 0.05 || fail "Match Level from the menu does not light the Main Out caption"
at 960 12; sleep 0.3; xdotool mousemove_relative 1 1; sleep 1.6
import -window root -crop "$(u 400)x$(u 60)+$((ex + $(u 800)))+$ey" +repage -resize 300% "$work/matchtip.png"
keep match-level
tesseract "$work/matchtip.png" - 2>/dev/null | tr '\n' ' ' | grep -q "Match Level: +[0-9.]* dB" || fail "the lit caption's tooltip does not say the gain"
echo "Match Level lights the Main Out caption and its tooltip says the gain"

# The response overlay from the main menu, over the band section: it shows a curve,
# closes with Escape and with a click beside it, and a knob under it turns with the
# curve following while the mouse is still down.
overlay=(292 33 573 289)
# The curve's height in a column of the plot at base x $2 of shot $1: the topmost
# bright pixel (the panel under the overlay is dimmed; the spectra are faint).
curve_top() {
  convert "$work/$1.png" -crop "1x$(u 245)+$((ex + $(u "$2")))+$((ey + $(u 56)))" +repage -depth 8 txt:- | python3 -c '
import re, sys
rows = [int(m.group(1)) for m in (re.match(r"0,(\d+): \((\d+),(\d+),(\d+)", l) for l in sys.stdin)
        if m and max(int(m.group(2)), int(m.group(3)), int(m.group(4))) > 170]
print(rows[0] if rows else -1)'
}
openResponse() { click 1148 12; xdotool key Down Down Down Down Down Return; sleep 1.5; }
at 600 330; sleep 0.3; shot overlayclosed
region=("${overlay[@]}")
openResponse; shot overlay
above "$(differs overlayclosed overlay)" 0.03 || fail "Response from the menu shows no overlay"
[ "$(curve_top overlay 718)" -ge 0 ] || fail "the overlay shows no curve at 4 kHz"
xdotool key Escape; sleep 0.6; shot overlayescaped
above "$(differs overlayclosed overlayescaped)" 0.005 && fail "Escape does not close the overlay"
openResponse; click 60 300; shot overlayclicked
above "$(differs overlayclosed overlayclicked)" 0.005 && fail "a click beside the overlay does not close it"
echo "the response overlay opens from the menu and closes with Escape and a click beside it"
openResponse; shot overlaybefore
before=$(curve_top overlaybefore 718)
at 829 122; sleep 0.2; xdotool mousedown 1; sleep 0.1
for _ in $(seq 12); do xdotool mousemove_relative -- 0 -10; sleep 0.05; done
sleep 0.3; shot overlaydragging
xdotool mouseup 1; sleep 0.5
during=$(curve_top overlaydragging 718)
[ "$during" -ge 0 ] && [ "$during" -lt $((before - 4)) ] || fail "dragging the 4 kHz knob under the overlay did not raise the curve at 4 kHz while the mouse was down ($before to $during px)"
echo "the 4 kHz knob turns under the overlay and the curve rises with it ($before to $during px) before the mouse is released"
keep response-overlay-window

# Enlarge the window, then quit with its close button: the Standalone stores the
# plug-in state, the size included.
quit() {
  eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/{print "wx="$4} /Absolute upper-left Y/{print "wy="$4} /Width:/{print "ww="$2} /Height:/{print "wh="$2}')"
  xdotool mousemove $((wx + ww - 20)) $((wy + 16)) click 1
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  app=""
}
xdotool windowsize "$window" 1500 500; sleep 1
enlarged=$(xwininfo -id "$window" | awk '/Width:/{print $2}')
[ "$enlarged" -gt 1300 ] || fail "the window did not grow ($enlarged px)"
quit
settings="$HOME/.config/FB12 Tesselon.settings"
[ -f "$settings" ] || fail "the Standalone stored no state"
# Band levels in the state the Standalone stored when it quit.
stored_bands() {
  python3 - "$HOME/.config/FB12 Tesselon.settings" "$@" <<'EOF'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
encoded = re.search(r'name="filterState" val="([^"]*)"', text).group(1)
# The framework's base-64 form: "size." then 6-bit characters, low bits first.
size, chars = encoded.split(".", 1)
table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
value = 0
for i, c in enumerate(chars):
    value |= table.index(c) << (6 * i)
data = value.to_bytes((6 * len(chars) + 7) // 8, "little")[: int(size)]
xml = data[8 : 8 + int.from_bytes(data[4:8], "little")].decode()
for band in sys.argv[2:]:
    print(re.search(r'id="vt_fb12_%s_sldr" value="([^"]*)"' % band, xml).group(1))
EOF
}
levels=$(stored_bands 1000hz 500hz 250hz)
level=$(echo "$levels" | sed -n 1p); fine=$(echo "$levels" | sed -n 2p); shifted=$(echo "$levels" | sed -n 3p)
above "$level" 0.05 || fail "dragging the 1000 Hz knob up left it at $level"
echo "the stored state has the 1000 Hz band at $level"
python3 -c "import sys; sys.exit(0 if 0.5 * $level / 10 <= $fine <= 2 * $level / 10 else 1)" \
  || fail "the fine drag moved the 500 Hz band to $fine, not about a tenth of $level"
echo "the fine drag moved the 500 Hz band to $fine, a tenth as far"
python3 -c "import sys; sys.exit(0 if 0.5 * $level / 10 <= $shifted <= 2 * $level / 10 else 1)" \
  || fail "the Shift drag moved the 250 Hz band to $shifted, not about a tenth of $level"
echo "the Shift drag moved the 250 Hz band to $shifted, a tenth as far"

start
reopened=$(xwininfo -id "$window" | awk '/Width:/{print $2}')
[ "$reopened" = "$enlarged" ] || fail "the window quit at $enlarged px wide and came back at $reopened px"
echo "the window comes back at its size of $reopened px"

# It quit with B active: B comes back, marked, and A holds the Default unchanged.
xdotool windowsize "$window" "$base_ww" "$base_wh"; sleep 1
geometry
hasMark || fail "B came back without its modified mark"
shot restarted
above "$(lit restarted)" 0.05 || fail "Match Level did not come back with the session"
echo "Match Level comes back with the session"
region=("${overlay[@]}")
above "$(differs overlayclosed restarted)" 0.03 || fail "the response overlay did not come back open with the session"
echo "the response overlay comes back open with the session"
click 759 12              # to A
hasMark && { keep a-after-restart; fail "A came back marked"; }
quit
levels=$(stored_bands 2000hz 1000hz)
python3 -c "import sys; sys.exit(0 if all(float(v) == 0 for v in sys.argv[1:]) else 1)" $levels || fail "A came back with the 2 kHz and 1 kHz bands at $(echo $levels), not the Default's 0"
echo "both A/B slots and the active one come back after a restart"
echo PASS
