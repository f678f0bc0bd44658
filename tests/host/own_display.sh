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
