#!/usr/bin/env bash
# The slower checks, after the suite: libFuzzer on every parser of outside input (a clang build
# with AddressSanitizer + UndefinedBehaviorSanitizer), the ad network and the ad listeners under
# ThreadSanitizer, and a short headless run and a short monkey run under valgrind's memcheck.
# scripts/test.sh calls it; it also runs alone after scripts/install-deps.sh. Safe to run again:
# every step reuses its build folder, and the fuzzers write only to scratch folders, never into
# the committed corpora in fuzz/corpus/.
#   FUZZ_SECONDS      time for each fuzzer (default 20; the three run side by side)
#   MEMCHECK_SECONDS  length of the game run under memcheck (default 10)
#   MEMCHECK_EVENTS   random player events of the monkey run under memcheck (default 300)
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS="$(nproc)"
FUZZ_SECONDS="${FUZZ_SECONDS:-20}"
MEMCHECK_SECONDS="${MEMCHECK_SECONDS:-10}"
MEMCHECK_EVENTS="${MEMCHECK_EVENTS:-300}"
FUZZERS=(settings replay options)
BEGIN=$SECONDS

step() { printf '\n== %s\n' "$*"; }

step "fuzz build (clang: libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGUNSIM_FUZZ=ON -DBUILD_TESTING=OFF -DGUNSIM_WITH_SDL=OFF
cmake --build build-fuzz -j "$JOBS" --target "${FUZZERS[@]/#/fuzz_}"

step "fuzzing, ${FUZZ_SECONDS} s each: the committed corpus first, then new inputs"
work=build-fuzz/fuzz-runs
rm -rf "$work"
mkdir -p "$work"
pids=()
for f in "${FUZZERS[@]}"; do
  mkdir -p "$work/$f"
  # New inputs go to the first folder (scratch); the committed corpus is only read.
  UBSAN_OPTIONS=print_stacktrace=1 build-fuzz/fuzz/"fuzz_$f" "$work/$f" "fuzz/corpus/$f" \
    -dict="fuzz/$f.dict" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$f-" >"$work/$f.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!FUZZERS[@]}"; do
  f="${FUZZERS[$i]}"
  if ! wait "${pids[$i]}"; then
    failed=1
    echo "fuzz_$f FAILED; its input is kept as $work/$f-*, the log follows"
    tail -n 60 "$work/$f.log"
  fi
done
for f in "${FUZZERS[@]}"; do
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$f.log")"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$f.log")"
  printf 'fuzz_%-9s %10s executions in %s s (%s/s)\n' "$f" "${runs:-?}" "$FUZZ_SECONDS" "${rate:-?}"
done
[ "$failed" -eq 0 ]

step "build (ThreadSanitizer)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGUNSIM_TSAN=ON -DGUNSIM_WITH_SDL=OFF
# The ad network's tests, and the listener list's own executable where it exists.
tsan_targets=()
# Listed once into a variable: `grep -q` on a live pipe would end ninja with SIGPIPE, which
# pipefail reports as a failure.
all_targets="$(ninja -C build-tsan -t targets all)"
for t in adsdk_tests ads_listener_tests; do
  if grep -q "^$t:" <<<"$all_targets"; then tsan_targets+=("$t"); fi
done
cmake --build build-tsan -j "$JOBS" --target "${tsan_targets[@]}"

step "ad network and ad listeners under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build-tsan -j "$JOBS" --timeout 300 --no-tests=error \
  -R '^(AdNetwork|AdSize|BannerView|InterstitialAd|Listener[A-Za-z]*)Test\.'

step "a ${MEMCHECK_SECONDS} s headless run and a ${MEMCHECK_EVENTS}-event monkey run under valgrind memcheck"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j "$JOBS" --target gunsim
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
GUNSIM_DATA_DIR="$data" valgrind --quiet --leak-check=full \
  --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=1 \
  build/app/gunsim --headless --seconds "$MEMCHECK_SECONDS" --log-out "$data/run.log"
# The monkey reaches the firing view, shots, casings, ads and the way back; exit 4 is a broken
# invariant and fails the step as a memcheck error does.
GUNSIM_DATA_DIR="$data/monkey" valgrind --quiet --leak-check=full \
  --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=1 \
  build/app/gunsim --headless --monkey "$MEMCHECK_EVENTS" --seed 3 --log-out "$data/monkey.log"
echo "memcheck: no errors, no leaks"

printf '\ntest-extra: passed in %d s\n' "$((SECONDS - BEGIN))"
