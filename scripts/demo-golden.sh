#!/usr/bin/env bash
# The built-in demo's output, kept as golden files: the headless log and state dump (the demo
# without its pictures), and the offscreen log, state dump and pictures. Checks a build against
# them, or with --update writes them anew after a change that means to alter what the demo does
# or shows (say why in the commit).
#
#   scripts/demo-golden.sh [--update] [--headless-only | --offscreen-only] [GAME]
#
# GAME defaults to build/app/gunsim. Exit 0 when all match, 1 on a difference, 77 when the
# offscreen half was asked for and this machine has no offscreen GL (the test counts that as a
# skip).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

update=0
halves="headless offscreen"
game="$ROOT/build/app/gunsim"
for arg in "$@"; do
  case "$arg" in
    --update) update=1 ;;
    --headless-only) halves="headless" ;;
    --offscreen-only) halves="offscreen" ;;
    -*) echo "demo-golden: unknown option $arg" >&2; exit 2 ;;
    *) game="$arg" ;;
  esac
done
[ -x "$game" ] || { echo "demo-golden: no game at $game (build first)" >&2; exit 2; }

GOLDEN="$ROOT/tests/golden/demo"
DEMO="$ROOT/content/demo/demo.replay"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Nothing of this machine may reach the run: a fresh data folder and a fixed device identifier.
export GUNSIM_DATA_DIR="$work/data"
export GUNSIM_ANDROID_ID="golden-demo-device"
unset XDG_DATA_HOME

run_headless() {
  local out="$1"
  mkdir -p "$out"
  # Headless runs take no pictures; the rest of the walk is the same frame for frame.
  grep -v '^shot ' "$DEMO" >"$work/demo-without-pictures.replay"
  "$game" --headless --replay "$work/demo-without-pictures.replay" \
    --log-out "$out/headless.log" --state-out "$out/headless.json"
}

run_offscreen() {
  local out="$1" code=0
  mkdir -p "$out/pictures"
  "$game" --offscreen --replay "$DEMO" --capture-dir "$out/pictures" \
    --log-out "$out/offscreen.log" --state-out "$out/offscreen.json" 2>"$work/offscreen.err" ||
    code=$?
  if [ "$code" -eq 4 ]; then
    cat "$work/offscreen.err" >&2
    return 77
  fi
  [ "$code" -eq 0 ] || { cat "$work/offscreen.err" >&2; return 1; }
}

fresh="$work/fresh"
for half in $halves; do
  code=0
  "run_$half" "$fresh" || code=$?
  if [ "$code" -eq 77 ]; then
    echo "demo-golden: no offscreen GL here; the pictures are not checked" >&2
    exit 77
  fi
  [ "$code" -eq 0 ] || { echo "demo-golden: the $half demo run failed" >&2; exit 1; }
done

if [ "$update" -eq 1 ]; then
  mkdir -p "$GOLDEN"
  for half in $halves; do
    cp "$fresh/$half.log" "$fresh/$half.json" "$GOLDEN/"
    if [ "$half" = offscreen ]; then
      rm -rf "$GOLDEN/pictures"
      cp -r "$fresh/pictures" "$GOLDEN/pictures"
    fi
  done
  echo "demo-golden: golden files written to ${GOLDEN#"$ROOT"/}"
  exit 0
fi

failed=0
for half in $halves; do
  for file in "$half.log" "$half.json"; do
    if ! cmp -s "$GOLDEN/$file" "$fresh/$file"; then
      echo "demo-golden: $file differs from tests/golden/demo/$file:" >&2
      diff <(tr ',' '\n' <"$GOLDEN/$file") <(tr ',' '\n' <"$fresh/$file") | head -20 >&2 || true
      failed=1
    fi
  done
  if [ "$half" = offscreen ]; then
    if ! diff -q <(cd "$GOLDEN/pictures" && ls) <(cd "$fresh/pictures" && ls) >/dev/null; then
      echo "demo-golden: the demo takes other pictures than tests/golden/demo/pictures" >&2
      failed=1
    fi
    for picture in "$fresh"/pictures/*.png; do
      name="$(basename "$picture")"
      if [ -f "$GOLDEN/pictures/$name" ] && ! cmp -s "$GOLDEN/pictures/$name" "$picture"; then
        echo "demo-golden: picture $name differs" >&2
        failed=1
      fi
    done
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "demo-golden: if the change means to alter the demo, run scripts/demo-golden.sh --update" >&2
  exit 1
fi
echo "demo-golden: the demo's output matches the golden files ($halves)"
