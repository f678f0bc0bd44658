# Sourced by the Ardour tests: functions only.

# Scans the built VST3 into Ardour's cache below $HOME (Ardour reads VST3 plug-ins
# from the cache alone). Ardour takes a cache written in the same second as the
# module for out of date and then loads no plug-in: a module built a moment ago
# waits that second out.
scan_vst3_for_ardour() {
  local module="$1/FB12 Tesselon.vst3/Contents/x86_64-linux/FB12 Tesselon.so"
  [ $(( $(date +%s) - $(stat -c %Y "$module") )) -ge 2 ] || sleep 2
  LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q "$1/FB12 Tesselon.vst3"
}

# A headless Ardour's world in a temporary folder ($work, removed on exit): its
# home, caches and settings, the plug-in's library and settings, the VST3 scanned.
# Arguments: the folder holding the .vst3 bundle, and optionally the one holding
# the .lv2 bundle.
headless_ardour_home() {
  command -v ardour7-lua >/dev/null || { echo "FAIL: ardour7-lua is not installed (make setup installs it)"; exit 1; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config"
  export FB12_COMMON_DOCUMENTS="$work/docs" FB12_USER_SETTINGS="$work/settings"
  export VST3_PATH="$1"
  [ -z "${2:-}" ] || export LV2_PATH="$2"
  mkdir -p "$HOME"
  scan_vst3_for_ardour "$1"
}
