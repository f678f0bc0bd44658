#!/usr/bin/env bash
# The built LV2 and VST3 shared objects export their format's entry points and
# nothing else (no standard-library or framework symbol a host could bind to).
set -euo pipefail
LV2_BUNDLE="$1"
VST3_BUNDLE="$2"
status=0
check() { # library, expected names
  local library="$1"; shift
  local expected actual
  expected=$(printf '%s\n' "$@" | sort)
  actual=$(nm -D --defined-only "$library" | awk '{ print $NF }' | sort)
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: $(basename "$library") exports:"; echo "$actual" | head -20
    echo "expected:"; echo "$expected"; status=1
  else
    echo "$(basename "$library"): $(echo "$actual" | tr '\n' ' ')"
  fi
}
check "$LV2_BUNDLE/libFB12 Tesselon.so" lv2_descriptor lv2ui_descriptor
check "$VST3_BUNDLE/Contents/x86_64-linux/FB12 Tesselon.so" GetPluginFactory ModuleEntry ModuleExit
[ "$status" = 0 ] && echo PASS
exit "$status"
