#!/usr/bin/env bash
# The built LV2 bundle's metadata against the LV2 schemas installed in /usr/lib/lv2
# (lv2_validate, from lv2-dev, with sord_validate from sordi): no error.
# Usage: lv2_metadata_validates.sh LV2_BUNDLE
set -euo pipefail
bundle="$1"
command -v lv2_validate >/dev/null || { echo "FAIL: lv2_validate is not installed (scripts/setup.sh installs lv2-dev and sordi)"; exit 1; }
cd "$bundle"
report=$(lv2_validate ./*.ttl 2>&1) || true
summary=$(grep -E '^Found [0-9]+ errors' <<<"$report" || true)
echo "${summary:-lv2_validate printed no summary}"
if [ "$summary" != "${summary#Found 0 errors}" ] && ! grep -q '^error' <<<"$report"; then
  echo PASS
  exit 0
fi
grep -A4 '^error' <<<"$report" | head -60
echo "FAIL: the LV2 metadata does not validate"
exit 1
