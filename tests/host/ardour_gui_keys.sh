#!/usr/bin/env bash
# The host keeps its keys: in Ardour 7's GUI, with the plug-in's editor open, Space
# starts the transport both without and after a click on one of the plug-in's
# knobs, for the LV2 and the VST3. And in the same window, the LV2's inline display
# in the mixer strip shows the curve and follows a preset chosen in Ardour.
#
# How Ardour's GUI runs here without a screen: Xvfb (-noreset), JACK's dummy
# backend under a server name of our own, and Ardour told to use it by an engine
# state marked active in its user configuration (no engine dialog); an empty
# ~/.config/ardour7/.a7 skips the first-run wizard. JACK keeps its state in
# /dev/shm per user, not per server, so the test runs in a mount namespace of its
# own with a fresh tmpfs there (root only) and retries a start that fails. The
# session is made headless first (ardour7-lua) and its <EngineHints> line removed,
# or Ardour asks about the changed device. Alt+M shows the mixer, a double-click
# on the plug-in in the strip opens its editor; the transport clock's pixels tell
# whether the transport rolls. Exit 77 (skipped) where Ardour's GUI cannot start.
set -euo pipefail
here="$(dirname "$(realpath "$0")")"
. "$here/own_display.sh"
. "$here/ardour_headless.sh"
VST3_DIR="$(realpath "$1")" # the folder holding the .vst3 bundle
LV2_DIR="$(realpath "$2")"  # the folder holding the .lv2 bundle

for tool in ardour ardour7-lua jackd Xvfb xdotool import unshare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ "$(id -u)" = 0 ] || { echo "SKIP: a private /dev/shm for JACK needs root"; exit 77; }
if [ -z "${FB12_PRIVATE_SHM:-}" ]; then
  exec unshare -m env FB12_PRIVATE_SHM=1 "$0" "$@"
fi
mount -t tmpfs tmpfs /dev/shm

work=$(mktemp -d)
# The programs started, one per line (they are started in subshells).
started() { echo "$1" >>"$work/pids"; }
stop_all() {
  [ -f "$work/pids" ] || return 0
  while read -r p; do kill "$p" 2>/dev/null || true; done <"$work/pids"; sleep 1
  while read -r p; do kill -9 "$p" 2>/dev/null || true; done <"$work/pids"; rm -f "$work/pids"
  # A JACK server killed leaves its registry in /dev/shm (ours alone: a tmpfs of this
  # test's own), where it would disturb the next server's start.
  rm -rf /dev/shm/* 2>/dev/null || true
}
trap 'stop_all; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -n "${FB12_SHOTS:-}" ] && { import -window root "$FB12_SHOTS/ardour-failure.png"; cp "$work"/*.png "$FB12_SHOTS/"; }; exit 1; }

export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run"
export FB12_COMMON_DOCUMENTS="$work/docs" FB12_USER_SETTINGS="$work/settings"
export VST3_PATH="$VST3_DIR" LV2_PATH="$LV2_DIR"
export JACK_DEFAULT_SERVER="fb12-keys-$$" JACK_NO_AUDIO_RESERVATION=1
mkdir -p "$HOME/.lv2" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/ardour7"
chmod 700 "$XDG_RUNTIME_DIR"
cp -r "$LV2_DIR/FB12 Tesselon.lv2" "$HOME/.lv2/"
scan_vst3_for_ardour "$VST3_DIR"
touch "$XDG_CONFIG_HOME/ardour7/.a7"
cat >"$XDG_CONFIG_HOME/ardour7/config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config><Option name="try-autostart-engine" value="1"/></Config>
  <Extra><AudioMIDISetup><EngineStates>
    <State backend="JACK" driver="" device="" input-device="" output-device="" sample-rate="48000" buffer-size="1024"
           n-periods="2" input-latency="0" output-latency="0" input-channels="0" output-channels="0" lm-input=""
           lm-output="" active="1" use-buffered-io="0" midi-option="" lru="$(date +%s)"><MIDIDevices/></State>
  </EngineStates></AudioMIDISetup></Extra>
</Ardour>
CONFIG

cat >"$work/session.lua" <<'LUA'
local folder, kind = arg[1], arg[2]
AudioEngine:set_backend ("None (Dummy)", "", "")
local s = create_session (folder, "keys", 48000)
local route = s:new_audio_track (2, 2, nil, 1, "Track", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
local p = kind == "VST3" and ARDOUR.LuaAPI.new_plugin (s, "FB12 Tesselon", ARDOUR.PluginType.VST3, "")
                          or ARDOUR.LuaAPI.new_plugin (s, arg[3], ARDOUR.PluginType.LV2, "")
if p:isnil () then print ("FAIL: Ardour cannot load the " .. kind) os.exit (1) end
route:add_processor_by_index (p, 0, nil, true)
s:save_state ("")
close_session ()
print ("created")
LUA

own_display 1920x1080

# The plug-in's editor at its smallest size: 1.2 pixels per base unit of the panel's
# layout, 399 pixels high at the bottom of its window. Places below are in base units.
EH=399
u() { echo $(( ($1 * 6 + 2) / 5 )); }

# The transport clock (timecode) at the top of Ardour's main window, as pixels.
clock() { import -window root -crop "160x24+660+32" +repage "$work/clock-$1.png"; }
# Space, and whether the transport clock moves within two seconds; Space again stops it.
space_rolls() {
  clock before; xdotool key space; sleep 2; clock after
  local changed; changed=$(compare -metric AE "$work/clock-before.png" "$work/clock-after.png" null: 2>&1 || true)
  xdotool key space; sleep 1
  [ "$changed" != 0 ]
}
# The id of the first visible window whose name matches, waiting up to TRIES x PAUSE s.
window_named() {
  local pattern="$1" tries="$2" pause="$3" id=""
  for _ in $(seq "$tries"); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1) || true
    [ -n "$id" ] && break; sleep "$pause"
  done
  echo "$id"
}

# Starts JACK and Ardour on the session; prints the plug-in window's id, or nothing.
start_ardour() {
  local session="$1" kind="$2"
  jackd --no-realtime -d dummy -r 48000 -p 1024 >"$work/jack.log" 2>&1 &
  started $!
  sleep 2
  ardour -n -a -c fb12keys "$session/keys.ardour" >"$work/ardour.log" 2>&1 &
  started $!
  local main editor
  main=$(window_named "^keys - Ardour" 90 1)
  [ -n "$main" ] || return 0
  sleep 3
  xdotool windowfocus "$main"; sleep 0.5
  xdotool key alt+m; sleep 2
  xdotool mousemove 336 207 click --repeat 2 --delay 80 1   # the plug-in in the track's strip
  editor=$(window_named "FB12 Tesselon.*\[$kind\]" 20 0.5)
  [ -n "$editor" ] || return 0
  sleep 2
  xdotool windowmove "$editor" 300 560; sleep 1   # clear of the clock
  echo "$main $editor"
}

check_format() {
  local kind="$1" session="$work/session-$1"
  ardour7-lua "$work/session.lua" "$session" "$kind" "https://vantorra.com/plugins/fb12-tesselon" 2>&1 | grep -q "^created" \
    || fail "Ardour's headless session could not take the $kind"
  sed -i '/<EngineHints/d' "$session/keys.ardour"
  local windows="" attempt
  for attempt in 1 2 3; do
    windows=$(start_ardour "$session" "$kind")
    [ -n "$windows" ] && break
    stop_all; sleep 1
  done
  [ -n "$windows" ] || { echo "SKIP: Ardour's GUI did not start with the $kind's editor"; exit 77; }
  read -r main editor <<<"$windows"

  # The control: Ardour's own window focused, Space rolls the transport.
  xdotool windowfocus "$main"; sleep 0.5
  space_rolls || fail "$kind: Space with Ardour's window focused does not start the transport (the control)"

  # A click on a knob of the plug-in (the 125 Hz band), then Space.
  eval "$(xwininfo -id "$editor" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4} /Height:/{print "h="$2}')"
  xdotool mousemove $((x + $(u 337))) $((y + h - EH + $(u 110))) click 1; sleep 1
  space_rolls || fail "$kind: after a click on the plug-in's knob, Space no longer reaches Ardour"
  echo "$kind: Space starts Ardour's transport before and after a click on a knob"

  # With no window manager the focus may rest on Ardour's plug-in window itself, an
  # ancestor of the plug-in's view: X then hands a key to the window under the
  # pointer, the view, which passes on what it does not use.
  xdotool windowfocus "$editor"; sleep 0.5
  xdotool mousemove $((x + $(u 337))) $((y + h - EH + $(u 110))); sleep 0.5
  space_rolls || fail "$kind: with Ardour's plug-in window focused and the pointer on a knob, Space does not reach Ardour"
  echo "$kind: Space reaches Ardour with its plug-in window focused and the pointer resting on the panel"

  # The preset browser takes the keyboard once clicked into, while it is open: a
  # click on the Drums folder, Right loads its first preset (the name strip
  # changes); Escape closes the browser and Space is Ardour's again.
  local ex=$x ey=$((y + h - EH))
  area() { import -window root -crop "$(u "$3")x$(u "$4")+$((ex + $(u "$1")))+$((ey + $(u "$2")))" +repage "$work/$5.png"; }
  changed() { [ "$(compare -metric AE -fuzz 5% "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" -gt 50 ]; }
  area 300 30 280 180 knobs-closed
  xdotool mousemove $((ex + $(u 583))) $((ey + $(u 12))) click 1; sleep 1     # the name strip: the browser opens
  xdotool mousemove $((ex + $(u 345))) $((ey + $(u 101))) click 1; sleep 1    # the Drums folder
  area 440 0 280 22 name-before
  xdotool key Right; sleep 1
  area 440 0 280 22 name-after
  changed name-before name-after || fail "$kind: Right in the browser, clicked into, loads no preset"
  xdotool key Escape; sleep 1
  area 300 30 280 180 knobs-after
  changed knobs-closed knobs-after && fail "$kind: Escape does not close the browser"
  space_rolls || fail "$kind: after the browser closed, Space does not reach Ardour"
  echo "$kind: the browser's keys work once clicked into; Escape closes it and Ardour has its keys back"
  [ "$kind" = LV2 ] && check_inline_display "$editor"
  stop_all
}

# The LV2's inline display in the mixer strip, under the plug-in's name: it shows a
# curve, and the curve changes when a factory preset is chosen from Ardour's preset
# menu (the plug-in window's preset box, near its top right corner).
strip_display() {
  xdotool mousemove 600 300; sleep 1.5 # no tooltip over the strip
  import -window root -crop 76x30+286+222 +repage "$work/$1.png"
}
curve_pixels() { convert "$work/$1.png" -fx "(r > 0.55 || g > 0.55 || b > 0.55) ? 1 : 0" -format "%[fx:round(mean*w*h)]" info:; }
check_inline_display() {
  local editor="$1" w x y
  strip_display display-before
  [ "$(curve_pixels display-before)" -gt 40 ] || fail "LV2: the mixer strip shows no curve in the plug-in's inline display"
  eval "$(xwininfo -id "$editor" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4} /Width:/{print "w="$2}')"
  xdotool mousemove $((x + w - 250)) $((y + 16)) click 1; sleep 1.5
  xdotool key Down Down Down Return; sleep 2
  strip_display display-after
  [ "$(compare -metric AE "$work/display-before.png" "$work/display-after.png" null: 2>&1 || true)" -gt 20 ] \
    || fail "LV2: the inline display did not change with a factory preset chosen from Ardour's preset menu"
  [ -n "${FB12_SHOTS:-}" ] && import -window root -crop 200x120+270+190 +repage -scale 200% "$FB12_SHOTS/ardour-inline-display.png"
  echo "LV2: the mixer strip's inline display shows the curve and follows a preset chosen from Ardour's preset menu"
}

check_format LV2
check_format VST3
echo PASS
