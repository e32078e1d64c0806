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

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-web-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "install-web-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
