#!/usr/bin/env bash
# Installs the Debian packages the phone build in a browser needs: the wasm toolchain, the
# tools that fetch Debian's library sources, and the headless browser the phone test drives.
# Safe to run again: apt skips what is already there.
set -euo pipefail

PACKAGES=(
  emscripten binaryen node-acorn
  dpkg-dev cmake ninja-build gzip
  chromium python3 python3-websocket python3-pil fonts-dejavu-core
)

. "$(dirname "$0")/apt-packages.sh"
install_packages install-web-deps "${PACKAGES[@]}"
