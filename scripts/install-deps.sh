#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
#   scripts/install-deps.sh          the normal build, tests and benchmarks
#   scripts/install-deps.sh --fuzz   also clang and its fuzzer runtime (fuzz/)
set -euo pipefail
packages=(cmake ninja-build g++ bison libgtest-dev libgmock-dev googletest libbenchmark-dev libsqlite3-dev pkg-config
          python3 apertium-eng-spa lttoolbox lttoolbox-dev python3-nltk
          libpng-dev libfreetype-dev fonts-dejavu-core fonts-liberation2 fonts-sil-doulos
          libx11-dev libxext-dev libxtst-dev xvfb xdotool xclip imagemagick
          libasound2-dev python3-numpy sox
          espeak-ng libespeak-ng-dev pocketsphinx pocketsphinx-en-us)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}; run this script as root or install them." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
