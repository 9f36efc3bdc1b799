#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libssl-dev openssl
  libtiff-dev libjpeg-dev libgif-dev libpng-dev zlib1g-dev
  libfreetype-dev libfontconfig-dev libcairo2-dev
  fonts-dejavu-core fonts-liberation2
  clang libclang-rt-14-dev clang-format
  imagemagick python3-pil
  wordnet-base
  libsdl2-dev xvfb xdotool x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
