#!/usr/bin/env bash
# Writes cmake/hot-functions.txt, the order in which optimised builds lay out the game's hot
# functions (cmake/HotOrder.cmake): callgrind profiles of frames of play, headless, the minigun's
# held fire first and then the revolver's staged reload, each function in the order of its cost.
# (The renderer's frame is left out: under callgrind the software driver's start alone takes
# longer than a quarter of an hour.) Run it after a change that moves a frame's work to new
# functions, then look at the minigun pair in ./scripts/bench.sh; a list gone stale costs speed,
# never a build.
#   scripts/hot-functions.sh            (BUILD=build-bench by default, as bench.sh uses)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD="${BUILD:-build-bench}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGUNSIM_BENCH=ON -DBUILD_TESTING=OFF \
  "-DCMAKE_CXX_FLAGS=-Wno-error=restrict -Wno-error=null-dereference" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target gunsim_bench
BENCH="$BUILD/bench/gunsim_bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The benchmarks switch callgrind's counting on for their timed loops only.
profile() {
  local name="$1"
  shift
  echo "hot-functions: profiling $name"
  valgrind --tool=callgrind --demangle=no --instr-atstart=no \
    --callgrind-out-file="$work/$name.out" "$BENCH" "$@" >/dev/null 2>"$work/$name.err" || {
    tail -5 "$work/$name.err" >&2
    exit 1
  }
}
profile minigun '--benchmark_filter=^BM_GamePlayFrameMinigun/frames/iterations:1200$'
profile reload '--benchmark_filter=^BM_GamePlayFrameRevolverReload/repeats:3$' \
  --benchmark_repetitions=1 --benchmark_min_time=0.2

python3 scripts/hot_functions.py "$BENCH" "$work/minigun.out" "$work/reload.out" \
  >"$work/hot-functions.txt"
mv "$work/hot-functions.txt" cmake/hot-functions.txt
echo "hot-functions: cmake/hot-functions.txt lists $(grep -vc "^#" cmake/hot-functions.txt) sections"
