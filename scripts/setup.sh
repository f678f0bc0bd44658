#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Idempotent: packages already present are skipped without touching apt.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache patch clang-format
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  juce-modules-source
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick sox fonts-inter
  lilv-utils jalv jackd2 ardour lintian fakeroot
  python3 weasyprint python3-markdown fonts-ipafont-gothic poppler-utils
  fonts-droid-fallback tesseract-ocr valgrind lv2-dev sordi
  libsndfile1-dev libebur128-dev ffmpeg espeak-ng
  liblilv-dev x42-plugins
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
