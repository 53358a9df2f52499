#!/usr/bin/env bash
# Installs every Debian package the build, the data generator and the tests need.
# Safe to run again: it only asks apt for what is missing.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libminizip-dev libpng-dev libjpeg-dev
  libsdl2-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri
  libcairo2-dev libfreetype-dev fonts-dejavu-core libvorbis-dev
  xvfb xauth imagemagick libbz2-dev
  clang-14 libclang-rt-14-dev
  util-linux # flock: scripts/refresh-data.sh takes the game's lock on its folder
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
