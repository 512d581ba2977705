#!/bin/sh
# Installs every Debian package the game, its tests and benchmarks need.
set -eu
PACKAGES="build-essential cmake pkg-config git clang-format \
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev libsqlite3-dev \
  nlohmann-json3-dev libglm-dev libimgui-dev libstb-dev \
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri mesa-utils"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=""
for p in $PACKAGES; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
