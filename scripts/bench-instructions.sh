#!/usr/bin/env bash
# Instructions per frame of each game benchmark beside its bare-Bullet twin, counted by callgrind
# over the timed loops only (bench/Instructions.h): the steadiest form of the side-by-side ratios
# when the machine is too loaded for times. Builds the Release benchmarks as scripts/bench.sh does.
#   ./scripts/bench-instructions.sh              every pair
#   PAIRS="Minigun" ./scripts/bench-instructions.sh   only the pairs whose name matches
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build-bench
OUT="$BUILD/bench-results/instructions"
if [ "${BENCH_SKIP_DEPS:-0}" != "1" ]; then ./scripts/install-deps.sh; fi
if [ "${BENCH_SKIP_BUILD:-0}" != "1" ]; then  # scripts/bench.sh has just built it
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGUNSIM_BENCH=ON -DBUILD_TESTING=OFF \
    "-DCMAKE_CXX_FLAGS=-Wno-error=restrict -Wno-error=null-dereference" >/dev/null
  cmake --build "$BUILD" -j "${BENCH_JOBS:-$(nproc)}" --target gunsim gunsim_bench
fi
BENCH="$BUILD/bench/gunsim_bench"
rm -rf "$OUT"
mkdir -p "$OUT"

# name of the pair, the game's benchmark, the twin's, the goal for their ratio
PAIRS_ALL=(
  "minigun frame|BM_GamePlayFrameMinigun/frames/iterations:1200|BM_GamePlayBareBulletMinigun/frames/iterations:1200|1.15"
)
# The goals hold at a thousand casings; with ten, the frame's own work (the interface, the gun's
# scripts), which the twin has none of, is most of the game's figure, so those are reported only.
for n in 10 100 1000; do
  flying="-" resting="-"
  if [ "$n" = 1000 ]; then flying=1.15 resting=1.5; fi
  PAIRS_ALL+=("$n casings flying|BM_GamePlayCasingsFlying/$n/iterations:60|BM_GamePlayBareBulletCasingsFlying/$n/iterations:60|$flying")
  PAIRS_ALL+=("$n casings resting|BM_GamePlayCasingsResting/$n/repeats:3|BM_GamePlayBareBulletCasingsResting/$n/repeats:3|$resting")
done

# Each benchmark in a process of its own (the game keeps its state in statics), all at once.
count() {  # benchmark file-stem
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$OUT/$2.out" \
    "$BENCH" --benchmark_filter="^$1\$" --benchmark_min_time=${BENCH_MIN_TIME:-1} >/dev/null 2>"$OUT/$2.log" || true
}
declare -A STEM=()
i=0
for pair in "${PAIRS_ALL[@]}"; do
  IFS='|' read -r name game twin goal <<<"$pair"
  [[ "$name" =~ ${PAIRS:-.} ]] || continue
  for b in "$game" "$twin"; do
    STEM[$b]="b$i"
    count "$b" "b$i" &
    i=$((i + 1))
  done
done
wait

per_frame() {  # stem: instructions per counted iteration, or "-"
  local ir it
  ir=$(awk '/^totals:/ {print $2; exit}' "$OUT/$1.out" 2>/dev/null || true)
  it=$(grep -o '[0-9]* iterations counted' "$OUT/$1.log" 2>/dev/null | awk '{print $1}' || true)
  if [ -n "$ir" ] && [ -n "$it" ] && [ "$it" -gt 0 ]; then echo $((ir / it)); else echo "-"; fi
}
printf '%-22s %16s %16s %8s %6s\n' "pair (instructions)" "game a frame" "twin a frame" "ratio" "goal"
for pair in "${PAIRS_ALL[@]}"; do
  IFS='|' read -r name game twin goal <<<"$pair"
  [[ "$name" =~ ${PAIRS:-.} ]] || continue
  g=$(per_frame "${STEM[$game]}")
  t=$(per_frame "${STEM[$twin]}")
  ratio="-"
  verdict="-"
  if [ "$g" != "-" ] && [ "$t" != "-" ] && [ "$t" -gt 0 ]; then
    ratio=$(awk -v g="$g" -v t="$t" 'BEGIN {printf "%.2f", g / t}')
    if [ "$goal" != "-" ]; then
      verdict=$(awk -v r="$ratio" -v l="$goal" 'BEGIN {print (r <= l) ? "pass" : "MISS"}')
    fi
  fi
  printf '%-22s %16s %16s %8s %6s %s\n' "$name" "$g" "$t" "$ratio" "$goal" "$verdict"
done | tee "$OUT/table.txt"
