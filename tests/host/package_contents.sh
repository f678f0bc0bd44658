#!/usr/bin/env bash
# make package's work on the built tree, into a temporary folder: the Debian package
# holds the plug-ins, programs, desktop entry, icon, guides and copyright where
# Debian puts them, lintian reports no errors, and the LV2 taken out of the package
# loads and runs in the framework's host. The tarball holds the same tree and its
# install script, which installs for one user without root.
set -euo pipefail
ROOT="$(realpath "$1")"   # the source tree (scripts/package.sh reads its build/)
HOST="$(realpath "$2")"   # fb12_host
URI="$3"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ROOT/scripts/package.sh" "$work/out" >/dev/null
deb=$(ls "$work"/out/*.deb)
tarball=$(ls "$work"/out/*.tar.gz)

listing=$(dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}\.//')
for expected in "/usr/lib/vst3/FB12 Tesselon.vst3/Contents/x86_64-linux/FB12 Tesselon.so" \
                "/usr/lib/lv2/FB12 Tesselon.lv2/manifest.ttl" "/usr/lib/lv2/FB12 Tesselon.lv2/libFB12 Tesselon.so" \
                "/usr/bin/fb12-tesselon" "/usr/bin/fb12" "/usr/share/applications/fb12-tesselon.desktop" \
                "/usr/share/icons/hicolor/scalable/apps/fb12-tesselon.svg" "/usr/share/doc/fb12-tesselon/copyright" \
                "/usr/share/doc/fb12-tesselon/User Guides/FB12 Tesselon User Guide-EN.pdf" \
                "/usr/share/man/man1/fb12.1.gz" "/usr/share/bash-completion/completions/fb12"; do
  grep -qxF "$expected" <<<"$listing" || { echo "FAIL: the package has no $expected"; exit 1; }
done
grep -q "OFL" <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/fb12-tesselon/copyright) || { echo "FAIL: the copyright names no OFL"; exit 1; }
echo "the package holds every piece"

errors=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null | grep "^E:" || true)
[ -z "$errors" ] || { echo "FAIL: lintian reports errors:"; echo "$errors"; exit 1; }
echo "lintian: no errors"

dpkg-deb -x "$deb" "$work/x"
mkdir -p "$work/home/.lv2"
ln -s "$work/x/usr/lib/lv2/FB12 Tesselon.lv2" "$work/home/.lv2/"
sox -n -r 48000 -c 2 -b 24 "$work/in.wav" synth 0.5 pinknoise vol 0.25 2>/dev/null
HOME="$work/home" FB12_COMMON_DOCUMENTS="$work/docs" FB12_USER_SETTINGS="$work/settings" \
  "$HOST" LV2 "$URI" render "$work/in.wav" "$work/out.wav" >/dev/null
peak=$(sox "$work/out.wav" -n stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')
python3 -c "import sys; sys.exit(0 if 0.01 < float('$peak') < 1.0 else 1)" || { echo "FAIL: the packaged LV2 rendered a peak of $peak"; exit 1; }
echo "the packaged LV2 runs in a host (output peak $peak)"

tar -xzf "$tarball" -C "$work"
# A relative XDG_DATA_HOME counts as unset, as the XDG rules say: nothing lands
# below the working folder. An empty HOME installs nothing at all.
mkdir -p "$work/cwd"
(cd "$work/cwd" && HOME="$work/user" XDG_DATA_HOME=relative/data "$work"/fb12-tesselon-*/install.sh >/dev/null)
[ -x "$work/user/.local/bin/fb12" ] && [ -d "$work/user/.lv2/FB12 Tesselon.lv2" ] || { echo "FAIL: the tarball's install script did not install"; exit 1; }
[ -z "$(ls -A "$work/cwd")" ] || { echo "FAIL: a relative XDG_DATA_HOME installed below the working folder"; exit 1; }
[ -f "$work/user/.local/share/applications/fb12-tesselon.desktop" ] || { echo "FAIL: the desktop entry is not in ~/.local/share"; exit 1; }
if (cd "$work/cwd" && HOME= "$work"/fb12-tesselon-*/install.sh >/dev/null 2>&1); then
  echo "FAIL: the install script reported success with an empty HOME"; exit 1
fi
[ -z "$(ls -A "$work/cwd")" ] || { echo "FAIL: an empty HOME installed below the working folder"; exit 1; }
"$work/user/.local/bin/fb12" params >/dev/null
echo "the tarball installs for one user"

# The shell completes fb12's parameter names after --set and preset names after --preset.
complete_words() {
  PATH="$work/user/.local/bin:$PATH" HOME="$work/user" FB12_COMMON_DOCUMENTS="$work/docs" bash -c '
    source "$1/.local/share/bash-completion/completions/fb12"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _fb12; printf "%s\n" "${COMPREPLY[@]}"' _ "$work/user" "$@"
}
complete_words fb12 render in.wav out.wav --set "Main O" | grep -qxF "Main Out=" || { echo "FAIL: bash completes no parameter name after --set"; exit 1; }
complete_words fb12 render in.wav out.wav --preset "Drums/Kick" | grep -qxF "Drums/Kick Punch" || { echo "FAIL: bash completes no preset name after --preset"; exit 1; }
complete_words fb12 re | grep -qxF render || { echo "FAIL: bash completes no command"; exit 1; }
echo "bash completes fb12's commands, parameter names and preset names"
echo PASS
