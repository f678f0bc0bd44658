#!/usr/bin/env bash
# Installs FB12 Tesselon from this folder. Without arguments for the current user
# (no root needed): plug-ins into ~/.vst3 and ~/.lv2, programs into ~/.local/bin,
# desktop entry, icon and guides into the user's data folder. With a prefix (for
# example: sudo ./install.sh /usr/local) for every user below that prefix.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ $# -ge 1 ]; then
  prefix="$1"
  mkdir -p "$prefix/lib/vst3" "$prefix/lib/lv2" "$prefix/bin" "$prefix/share"
  cp -r "$here/usr/lib/vst3/FB12 Tesselon.vst3" "$prefix/lib/vst3/"
  cp -r "$here/usr/lib/lv2/FB12 Tesselon.lv2" "$prefix/lib/lv2/"
  cp "$here/usr/bin/"* "$prefix/bin/"
  cp -r "$here/usr/share/"* "$prefix/share/"
  echo "Installed below $prefix"
  exit 0
fi
# An empty or relative HOME or XDG_DATA_HOME counts as unset, as the XDG rules say.
case "${HOME:-}" in /*) ;; *) echo "install: HOME is empty or not an absolute path; nothing installed" >&2; exit 1 ;; esac
case "${XDG_DATA_HOME:-}" in /*) data="$XDG_DATA_HOME" ;; *) data="$HOME/.local/share" ;; esac
mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.local/bin" "$data/applications" "$data/icons/hicolor/scalable/apps" \
  "$data/Vantorra/FB12 Tesselon/User Guides"
rm -rf "$HOME/.vst3/FB12 Tesselon.vst3" "$HOME/.lv2/FB12 Tesselon.lv2"
cp -r "$here/usr/lib/vst3/FB12 Tesselon.vst3" "$HOME/.vst3/"
cp -r "$here/usr/lib/lv2/FB12 Tesselon.lv2" "$HOME/.lv2/"
install -m 0755 "$here/usr/bin/fb12-tesselon" "$here/usr/bin/fb12" "$HOME/.local/bin/"
sed "s|^Exec=.*|Exec=\"$HOME/.local/bin/fb12-tesselon\"|" "$here/usr/share/applications/fb12-tesselon.desktop" > "$data/applications/fb12-tesselon.desktop"
install -m 0644 "$here/usr/share/icons/hicolor/scalable/apps/fb12-tesselon.svg" "$data/icons/hicolor/scalable/apps/"
install -m 0644 "$here/usr/share/doc/fb12-tesselon/User Guides/"*.pdf "$data/Vantorra/FB12 Tesselon/User Guides/"
install -D -m 0644 "$here/usr/share/bash-completion/completions/fb12" "$data/bash-completion/completions/fb12"
echo "Installed for ${USER:-$(id -un)}: ~/.vst3, ~/.lv2, ~/.local/bin and $data"
