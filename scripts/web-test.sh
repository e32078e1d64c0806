#!/usr/bin/env bash
# The phone build's tests: builds it (warnings as errors), plays the flow and end-to-end replays
# with the wasm headless game under node and compares them byte for byte with the desktop's, then
# plays the game in headless Chromium as a phone (touches, pictures, the page's state, figures).
set -euo pipefail
cd "$(dirname "$0")/.."

GUNSIM_WERROR=ON ./scripts/web.sh --build-only

if [ ! -x build/app/gunsim ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build build -j "$(nproc)" --target gunsim
fi
./scripts/web-replays.sh build/app/gunsim build-web/app/gunsim-headless.js

if [ -f tests/web/phone_test.py ]; then
  /usr/bin/python3 tests/web/phone_test.py --site build-web/site --out build-web/phone-test
fi
