#!/usr/bin/env bash
# Builds the Linux packages from the built tree into build/package/ (or the folder
# given as the first argument):
#   fb12-tesselon_<version>_amd64.deb   for the whole machine (dpkg -i)
#   fb12-tesselon-<version>-linux-x86_64.tar.gz   the same files with an install script
# The version is the project's, from CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
[ -n "$version" ] || { echo "package: no version in build/CMakeCache.txt (build first)"; exit 1; }
art="build/FB12Tesselon_artefacts/Release"
out="${1:-build/package}"
root="$out/root"
rm -rf "$out"
mkdir -p "$root/DEBIAN" "$root/usr/lib/vst3" "$root/usr/lib/lv2" "$root/usr/bin" \
  "$root/usr/share/applications" "$root/usr/share/icons/hicolor/scalable/apps" \
  "$root/usr/share/doc/fb12-tesselon/User Guides"

cp -r "$art/VST3/FB12 Tesselon.vst3" "$root/usr/lib/vst3/"
cp -r "$art/LV2/FB12 Tesselon.lv2" "$root/usr/lib/lv2/"
install -m 0755 "$art/Standalone/FB12 Tesselon" "$root/usr/bin/fb12-tesselon"
install -m 0755 build/bin/fb12 "$root/usr/bin/fb12"
install -m 0644 Resources/desktop/fb12-tesselon.desktop "$root/usr/share/applications/"
install -m 0644 Resources/desktop/fb12-tesselon.svg "$root/usr/share/icons/hicolor/scalable/apps/"
install -m 0644 build/manuals/*.pdf "$root/usr/share/doc/fb12-tesselon/User Guides/"
build/bin/fb12 factory-presets "$root/usr/share/fb12-tesselon/Presets" >/dev/null
rm -f "$root/usr/share/fb12-tesselon/Presets/.factory-presets"
install -m 0644 packaging/copyright "$root/usr/share/doc/fb12-tesselon/copyright"
mkdir -p "$root/usr/share/man/man1"
for page in fb12 fb12-tesselon; do gzip -9nc "packaging/$page.1" > "$root/usr/share/man/man1/$page.1.gz"; done
install -D -m 0644 packaging/fb12.bash-completion "$root/usr/share/bash-completion/completions/fb12"
printf 'fb12-tesselon (%s) stable; urgency=medium\n\n  * Release %s.\n\n -- Vantorra <support@vantorra.com>  %s\n' \
  "$version" "$version" "$(date -R -d @"${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}")" \
  | gzip -9n > "$root/usr/share/doc/fb12-tesselon/changelog.gz"

# Plug-ins and programs without their symbol tables; modes as Debian expects.
find "$root/usr" -type f \( -name "*.so" -o -path "*/usr/bin/*" \) -exec strip --strip-unneeded --remove-section=.comment --remove-section=.note {} +
find "$root" -type d -exec chmod 0755 {} +
find "$root/usr" -type f -not -path "*/usr/bin/*" -exec chmod 0644 {} +

# Dependencies from the libraries the binaries link.
mkdir -p "$out/shlibs/debian" && printf 'Source: fb12-tesselon\n\nPackage: fb12-tesselon\nArchitecture: any\n' > "$out/shlibs/debian/control"
binaries=()
while IFS= read -r -d '' f; do binaries+=("-e$(realpath "$f")"); done < <(find "$root/usr" -type f \( -name "*.so" -o -path "*/usr/bin/*" \) -print0)
depends=$(cd "$out/shlibs" && dpkg-shlibdeps -O --ignore-missing-info "${binaries[@]}" | sed -n 's/^shlibs:Depends=//p')
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@DEPENDS@/$depends/" -e "s/@SIZE@/$size/" packaging/control.in > "$root/DEBIAN/control"
( cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2 > DEBIAN/md5sums )
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb="$out/fb12-tesselon_${version}_amd64.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "package: $deb"

# The tarball: the same tree and a script that installs it for one user or a prefix.
tarname="fb12-tesselon-${version}-linux-x86_64"
mkdir -p "$out/$tarname"
cp -r "$root/usr" "$out/$tarname/"
install -m 0755 packaging/install-from-tarball.sh "$out/$tarname/install.sh"
tar -C "$out" --owner=0 --group=0 -czf "$out/$tarname.tar.gz" "$tarname"
echo "package: $out/$tarname.tar.gz"
