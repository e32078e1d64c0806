#!/usr/bin/env bash
# Plays the typical road and the ad rhythm replays (and the end-to-end ones) with the desktop's
# headless game and with the wasm one under node, and compares their logs and state dumps byte
# for byte.
#   scripts/web-replays.sh NATIVE_GAME WASM_GAME_JS
set -euo pipefail
cd "$(dirname "$0")/.."
NATIVE="$(realpath "$1")"
WASM="$(realpath "$2")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

failed=0
count=0
for replay in tests/flow/replays/*.replay tests/e2e/replays/*.replay; do
  name="$(basename "$replay" .replay)"
  for side in native wasm; do
    dir="$WORK/$name/$side"
    mkdir -p "$dir/data"
    # The same relative paths on both sides, so that the logs can be compared as they are.
    sed 's|{out}|.|g' "$replay" >"$dir/run.replay"
    args=(--headless --seed 4 --replay run.replay --log-out log.txt --state-out final.json)
    game=("$NATIVE")
    [ "$side" = wasm ] && game=(node --no-experimental-fetch "$WASM")
    code=0
    (cd "$dir" && GUNSIM_DATA_DIR="$dir/data" GUNSIM_ANDROID_ID=web-replays \
      "${game[@]}" "${args[@]}" >stdout.txt 2>stderr.txt) || code=$?
    echo "$code" >"$dir/exit-code.txt"
  done
  count=$((count + 1))
  if [ ! -s "$WORK/$name/native/log.txt" ]; then
    printf 'web-replays: %-20s wrote no log (%s)\n' "$name" "$(cat "$WORK/$name/native/stderr.txt")"
    failed=$((failed + 1))
  elif diff -r "$WORK/$name/native" "$WORK/$name/wasm" >"$WORK/$name.diff"; then
    printf 'web-replays: %-20s same log, state dumps and exit code (%s files)\n' "$name" \
      "$(find "$WORK/$name/native" -type f | wc -l)"
  else
    printf 'web-replays: %-20s DIFFERS:\n' "$name"
    head -c 3000 "$WORK/$name.diff"
    failed=$((failed + 1))
  fi
done
echo "web-replays: $((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
