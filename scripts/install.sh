#!/usr/bin/env bash
# Installs FB12 Tesselon for the current user, without root: the plug-ins into
# ~/.vst3 and ~/.lv2, the Standalone (as fb12-tesselon) and the renderer fb12 into
# ~/.local/bin with a desktop entry and icon, and the user guides into the user's
# data folder, where the editor's Manuals menu looks first.
set -euo pipefail
cd "$(dirname "$0")/.."
art="build/FB12Tesselon_artefacts/Release"
# An empty or relative HOME or XDG_DATA_HOME counts as unset, as the XDG rules say.
case "${HOME:-}" in /*) ;; *) echo "install: HOME is empty or not an absolute path; nothing installed" >&2; exit 1 ;; esac
case "${XDG_DATA_HOME:-}" in /*) data="$XDG_DATA_HOME" ;; *) data="$HOME/.local/share" ;; esac
bin="$HOME/.local/bin"
product="$data/Vantorra/FB12 Tesselon"

mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$bin" "$data/applications" "$data/icons/hicolor/scalable/apps" "$product/User Guides"
rm -rf "$HOME/.vst3/FB12 Tesselon.vst3" "$HOME/.lv2/FB12 Tesselon.lv2"
cp -r "$art/VST3/FB12 Tesselon.vst3" "$HOME/.vst3/"
cp -r "$art/LV2/FB12 Tesselon.lv2" "$HOME/.lv2/"
echo "Plug-ins:     $HOME/.vst3/FB12 Tesselon.vst3, $HOME/.lv2/FB12 Tesselon.lv2"

install -m 0755 "$art/Standalone/FB12 Tesselon" "$bin/fb12-tesselon"
install -m 0755 build/bin/fb12 "$bin/fb12"
# A launcher does not search ~/.local/bin: the entry names the program by its path.
sed "s|^Exec=.*|Exec=\"$bin/fb12-tesselon\"|" Resources/desktop/fb12-tesselon.desktop > "$data/applications/fb12-tesselon.desktop"
install -m 0644 Resources/desktop/fb12-tesselon.svg "$data/icons/hicolor/scalable/apps/fb12-tesselon.svg"
install -D -m 0644 packaging/fb12.bash-completion "$data/bash-completion/completions/fb12"
echo "Programs:     $bin/fb12-tesselon, $bin/fb12 (and a desktop entry, and the shell's completion of fb12)"

install -m 0644 build/manuals/*.pdf "$product/User Guides/"
echo "User guides:  $product/User Guides"
build/bin/fb12 factory-presets "$product/Presets" >/dev/null
echo "Presets:      $product/Presets (the factory presets; none of yours overwritten)"
case ":$PATH:" in *":$bin:"*) ;; *) echo "Note: $bin is not on your PATH; add it to run fb12 from a terminal." ;; esac
