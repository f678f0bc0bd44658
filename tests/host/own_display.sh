# Sourced by the real-window tests: an X server of the test's own (Xvfb) on a
# display number the server picks. -noreset keeps the X resources a test sets
# (xrdb) when the last client leaves. Needs $work; sets $xvfb and DISPLAY.
# usage: own_display WIDTHxHEIGHT
own_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
}

# For a test that runs one program ($app) on its own display: a work folder, and at
# exit the program and the display stopped and the folder removed.
work_folder_for_one_app() {
  work=$(mktemp -d)
  trap 'if [ -n "${app:-}" ]; then kill "$app" 2>/dev/null; fi; if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null; fi; rm -rf "$work"' EXIT
}
