#!/usr/bin/env bash
# Installs every Debian package the build, the game, the tests and the benchmarks need.
# Safe to run again: apt skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libpng-dev fonts-dejavu-core
  libgl-dev libgl1-mesa-dri libegl1 libegl-dev mesa-utils
  libbullet-dev libglm-dev libstb-dev
  valgrind
  xvfb xdotool
  libfontconfig-dev nlohmann-json3-dev
  help2man desktop-file-utils appstream dpkg-dev file gcovr
)

. "$(dirname "$0")/apt-packages.sh"
install_packages install-deps "${PACKAGES[@]}"
