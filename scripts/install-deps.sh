#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Idempotent: refreshes the package lists only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config make git ccache
  libgtest-dev libgmock-dev libbenchmark-dev rapidjson-dev
  clang libclang-rt-14-dev lld
  liblua5.2-dev libluabind-dev libboost-dev
  libphysfs-dev zlib1g-dev libbz2-dev
  libenet-dev libtbb-dev
  libsdl2-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri libepoxy-dev
  libfreetype-dev fonts-dejavu-core libassimp-dev
  xvfb xauth
  libsqlite3-dev libpq-dev postgresql libcrypt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
