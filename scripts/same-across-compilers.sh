#!/usr/bin/env bash
# The headless promise across compilers and builds: the same options give the same log and state
# dump from two builds (gcc and clang; a debug build and the optimised release). Seeded monkey
# runs draw many random numbers; a draw whose order the compiler may choose (two draws as
# arguments of one call) shows here as a difference.
# Usage: scripts/same-across-compilers.sh BUILD_A BUILD_B
set -euo pipefail
cd "$(dirname "$0")/.."
A="$1/app/gunsim"
B="$2/app/gunsim"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
status=0
for seed in 1 7 23; do
  for build in A B; do
    game="$A"
    [ "$build" = B ] && game="$B"
    # Both in the same empty data folder, so nothing on this machine tells them apart.
    GUNSIM_DATA_DIR="$OUT/data" GUNSIM_ANDROID_ID=same-device "$game" --headless --seed "$seed" \
      --monkey 1500 --log-level debug --log-out "$OUT/$build-$seed.log" \
      --state-out "$OUT/$build-$seed.json" 2>"$OUT/$build-$seed.err" || true
  done
  if ! cmp -s "$OUT/A-$seed.log" "$OUT/B-$seed.log" || ! cmp -s "$OUT/A-$seed.json" "$OUT/B-$seed.json"; then
    echo "seed $seed: $1 and $2 differ:"
    diff "$OUT/A-$seed.log" "$OUT/B-$seed.log" | head -5 || true
    status=1
  else
    echo "seed $seed: the same log ($(wc -l <"$OUT/A-$seed.log") lines) and state from both builds"
  fi
done
exit "$status"
