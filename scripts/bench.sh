#!/usr/bin/env bash
# Builds the Release benchmarks, runs the suite and prints every figure against its budget.
# Budgets are reported, not asserted: the script fails only when the build does.
#   ./scripts/bench.sh                 the whole suite
#   ./scripts/bench.sh --quick         fewer repetitions (a rough look, not for the record)
#   BENCH_FILTER=Lookup ./scripts/bench.sh    only the benchmarks whose name matches
#   BENCH_JOBS=6 ./scripts/bench.sh             build with six jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."

QUICK=0
[ "${1:-}" = "--quick" ] && QUICK=1
BUILD=build-bench
OUT="$BUILD/bench-results"
mkdir -p "$BUILD"

if [ "${BENCH_SKIP_DEPS:-0}" != "1" ]; then ./scripts/install-deps.sh; fi
# GCC 12 at -O3 reports warnings the debug builds never see (false -Wrestrict on string
# concatenation, -Wnull-dereference through inlined lookups); they stay visible, not fatal here.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGUNSIM_BENCH=ON -DBUILD_TESTING=OFF \
  "-DCMAKE_CXX_FLAGS=-Wno-error=restrict -Wno-error=null-dereference" >/dev/null
cmake --build "$BUILD" -j "${BENCH_JOBS:-$(nproc)}" --target gunsim gunsim_bench
mkdir -p "$OUT"

GAME="$BUILD/app/gunsim"
BENCH="$BUILD/bench/gunsim_bench"
rm -f "$OUT"/bench-*.json "$OUT"/bench.txt
# The game keeps its state in statics, one game a process: every benchmark that plays the game
# runs in a process of its own; the engine-level and child-process ones share one.
mapfile -t ALL < <("$BENCH" --benchmark_list_tests | grep -E "${BENCH_FILTER:-.}")
SHARED=()
declare -A GROUP=()
KEYS=()
for b in "${ALL[@]}"; do
  case "$b" in
    BM_GamePlay* | BM_ControlPress*)
      # A game benchmark and its bare-Bullet twin share a process, so their ratio comes from
      # one run: BM_GamePlayFrameMinigun pairs with BM_GamePlayBareBulletMinigun, and
      # BM_GamePlayCasingsFlying/1000 with BM_GamePlayBareBulletCasingsFlying/1000.
      key=$(echo "$b" | sed -E 's#/(repeats|iterations|manual_time)[^/]*##g; s#BareBullet##; s#GamePlayFrame#GamePlay#')
      if [ -z "${GROUP[$key]:-}" ]; then KEYS+=("$key"); GROUP[$key]="$b"; else GROUP[$key]+="|$b"; fi ;;
    BM_OffscreenFrameFiring* | BM_MinimalDrawFrame* | BM_MinimalSceneFrame* | BM_FirstPicture* | \
      BM_FirstFrameOffscreen* | BM_MinimalFirstPicture*)
      # The offscreen firing frame and the minimal program's frames (of the same counts, and of
      # the same recorded triangles), and the two start-ups: pairs whose repetitions take turns, in three processes like the above.
      case "$b" in BM_OffscreenFrameFiring* | BM_MinimalDrawFrame* | BM_MinimalSceneFrame*) key=OffscreenFiring ;;
        *) key=FirstPicture ;; esac
      if [ -z "${GROUP[$key]:-}" ]; then KEYS+=("$key"); GROUP[$key]="$b"; else GROUP[$key]+="|$b"; fi ;;
    *) SHARED+=("$b") ;;
  esac
done
run_bench() {  # output-name filter [more benchmark arguments]
  local args=(--benchmark_out="$OUT/bench-$1.json" --benchmark_out_format=json
    --benchmark_filter="$2" "${@:3}")
  [ "$QUICK" = 1 ] && args+=(--benchmark_min_time=0.05)
  echo "== $2" >>"$OUT/bench.txt"
  "$BENCH" "${args[@]}" >>"$OUT/bench.txt" 2>&1 || echo "bench: $2 ended with $? (see $OUT/bench.txt)"
}
if [ ${#SHARED[@]} -gt 0 ]; then
  run_bench shared "^($(IFS='|'; echo "${SHARED[*]}"))\$"
fi
i=0
for key in "${KEYS[@]}"; do
  # A pair's repetitions take turns in a random order, so that the machine's load, which moves
  # from second to second here, falls on the game and its twin alike. The speed of this machine
  # also moves from minute to minute, and a process now and then loses milliseconds at once: a
  # pair with a twin or the minimal program runs in three processes, and the table takes the
  # middle one's ratio.
  runs=1
  case "$key" in OffscreenFiring | FirstPicture) [ "$QUICK" = 1 ] || runs=3 ;; esac
  case "${GROUP[$key]}" in *BareBullet* | *InTurns*) [ "$QUICK" = 1 ] || runs=3 ;; esac
  for k in $(seq "$runs"); do
    run_bench "own$i-$k" "^(${GROUP[$key]})\$" --benchmark_enable_random_interleaving=true
  done
  i=$((i + 1))
done

# Instructions per headless frame: two runs that differ only in their length, so start-up and
# shutdown cancel out. Callgrind counts instructions, which do not depend on the machine's load.
callgrind_frame() {  # name frames-a frames-b extra-args...
  local name=$1 a=$2 b=$3
  shift 3
  local ia ib
  for n in "$a" "$b"; do
    valgrind --tool=callgrind --callgrind-out-file="$OUT/callgrind.$name.$n" \
      "$GAME" --headless --frames "$n" "$@" >/dev/null 2>"$OUT/callgrind.$name.$n.log" || true
  done
  ia=$(awk '/^summary:|^totals:/ {print $2; exit}' "$OUT/callgrind.$name.$a" 2>/dev/null || echo "")
  ib=$(awk '/^summary:|^totals:/ {print $2; exit}' "$OUT/callgrind.$name.$b" 2>/dev/null || echo "")
  if [ -n "$ia" ] && [ -n "$ib" ]; then
    echo "$name $(( (ib - ia) / (b - a) ))"
  else
    echo "$name -"
  fi
}
: >"$OUT/callgrind.txt"
if command -v valgrind >/dev/null && [ -z "${BENCH_FILTER:-}" ]; then
  # Frames 700 to 1300 of the default run: the main menu, after the splash and the background
  # load of "GamePlay" (it takes over near frame 590).
  callgrind_frame headless_menu 700 1300 >>"$OUT/callgrind.txt"
  # Frames 30 to 240 of the minigun's held trigger in the firing replay; where the hold begins
  # comes from a headless run of the same replay with a state dump just before it.
  sed "s|^hold FireButton|state hold-start.json\\nhold FireButton|" \
    bench/replays/firing.replay >"$OUT/firing-probe.replay"
  rm -f "$OUT/hold-start.json"
  "$GAME" --headless --replay "$OUT/firing-probe.replay" --state-dir "$OUT" >/dev/null 2>&1 || true
  HOLD=$(grep -o '"frame":[0-9]*' "$OUT/hold-start.json" 2>/dev/null | head -1 | cut -d: -f2 || true)
  if [ -n "$HOLD" ]; then
    callgrind_frame headless_firing $((HOLD + 30)) $((HOLD + 240)) \
      --replay bench/replays/firing.replay >>"$OUT/callgrind.txt"
  else
    echo "headless_firing -" >>"$OUT/callgrind.txt"
  fi
fi

python3 bench/report.py "$OUT/callgrind.txt" "$OUT"/bench-*.json | tee "$OUT/table.txt"
# The side-by-side pairs again in instructions, which the machine's load cannot move.
if command -v valgrind >/dev/null && [ -z "${BENCH_FILTER:-}" ]; then
  echo | tee -a "$OUT/table.txt"
  BENCH_SKIP_DEPS=1 BENCH_SKIP_BUILD=1 ./scripts/bench-instructions.sh | tee -a "$OUT/table.txt"
fi
echo "Raw output: $OUT/bench.txt and $OUT/bench-*.json; table: $OUT/table.txt"
