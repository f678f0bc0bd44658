#!/usr/bin/env bash
# Copies the built plug-ins into the current user's plug-in folders, creates the
# shared preset folder so that every user of the machine can write to it, and puts
# the user guides where the editor's Manuals menu looks for them.
set -euo pipefail
cd "$(dirname "$0")/.."
art="build/FB12Tesselon_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/FB12 Tesselon.vst3" "$HOME/.lv2/FB12 Tesselon.lv2"
cp -r "$art/VST3/FB12 Tesselon.vst3" "$HOME/.vst3/"
cp -r "$art/LV2/FB12 Tesselon.lv2" "$HOME/.lv2/"
echo "Installed into $HOME/.vst3 and $HOME/.lv2"

presets="${FB12_COMMON_DOCUMENTS:-/opt}/Vantorra/FB12 Tesselon/Presets"
SUDO=""; [ "$(id -u)" -ne 0 ] && [ ! -w "$(dirname "$(dirname "$(dirname "$presets")")")" ] && SUDO="sudo"
$SUDO mkdir -p "$presets"
# Shared like a common documents folder: everyone may add, and the sticky bit keeps
# users from removing each other's files.
$SUDO chmod 1777 "$(dirname "$(dirname "$presets")")" "$(dirname "$presets")" "$presets"
echo "Shared presets: $presets"

guides="${FB12_COMMON_DOCUMENTS:-/opt}/Vantorra/FB12 Tesselon/User Guides"
$SUDO mkdir -p "$guides"
$SUDO cp build/manuals/*.pdf "$guides/"
$SUDO chmod 0755 "$guides"
$SUDO chmod 0644 "$guides"/*.pdf
echo "User guides: $guides"
