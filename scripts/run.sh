#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game and runs it. Arguments go to the game
# (for example --windowed, --size 1280x720, --headless). On a machine without a display the
# built-in demo plays offscreen and its pictures are written to a folder this script names.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release -j "$(nproc)"
GAME=build-release/app/gunsim

if [ $# -gt 0 ] || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$GAME" "$@"
fi

DEMO=content/demo/demo.replay
OUT="${GUNSIM_DEMO_DIR:-$PWD/demo-pictures}"
mkdir -p "$OUT"
if "$GAME" --help | grep -q -- '--offscreen' && [ -f "$DEMO" ]; then
  echo "No display here: playing the built-in demo offscreen."
  "$GAME" --offscreen --replay "$DEMO" --capture-dir "$OUT" --state-out "$OUT/state.json" \
    --log-out "$OUT/demo.log"
  echo "The demo's pictures are in $OUT (log: $OUT/demo.log)."
else
  echo "No display here: running the game headless for ten seconds."
  "$GAME" --headless --state-out "$OUT/state.json" --log-out "$OUT/demo.log"
  echo "Its state and log are in $OUT."
fi
echo "To play for real, run ./scripts/run.sh on a machine with a display (or pass --windowed)."
