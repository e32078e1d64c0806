#!/usr/bin/env bash
# Pictures of the firing view in docs/pictures, from a built game (GUNSIM, default
# build/app/gunsim) played offscreen: a contact sheet of the seventeen guns as they enter the
# firing view (content/demo/entry-views.replay), a shot, and the heads-up display with a full and
# an empty magazine (content/demo/display-views.replay).
set -euo pipefail
cd "$(dirname "$0")/.."
GAME="${GUNSIM:-build/app/gunsim}"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
"$GAME" --offscreen --size 640x360 --replay content/demo/entry-views.replay --capture-dir "$OUT" \
  --log-out "$OUT/entry-log.txt"
"$GAME" --offscreen --size 1280x720 --replay content/demo/display-views.replay \
  --capture-dir "$OUT" --log-out "$OUT/display-log.txt"
python3 scripts/contact_sheet.py docs/pictures/15-entry-views.png 5 2 "$OUT"/entry-*.png
cp "$OUT/firing.png" docs/pictures/16-firing.png
cp "$OUT/hud-full.png" docs/pictures/17-display-full.png
cp "$OUT/hud-empty.png" docs/pictures/18-display-empty.png
echo "pictures: docs/pictures/15-entry-views.png 16-firing.png 17-display-full.png 18-display-empty.png"
