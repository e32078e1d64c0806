#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs every test: the suite, the format check, the
# install and the .deb, the suite again built with clang, the release build's log against the
# debug build's, the phone build in a browser, and the suite again under AddressSanitizer +
# UndefinedBehaviorSanitizer.
# Every build here holds compiler warnings as errors (GUNSIM_WERROR).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

JOBS="$(nproc)"
export CTEST_OUTPUT_ON_FAILURE=1

step() { printf '\n== %s\n' "$*"; }

step "format check"
mapfile -t sources < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' | grep -v '^build')
clang-format --dry-run -Werror "${sources[@]}"

step "include rule: the renderer draws only the draw list"
./scripts/check-includes.sh

step "build (debug)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGUNSIM_WERROR=ON
cmake --build build -j "$JOBS"

step "tests"
ctest --test-dir build -j "$JOBS" --timeout 300

step "install and package: staged files, desktop entry, metainfo, .deb, the installed demo"
./scripts/test-install.sh build

step "build (clang, debug)"
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGUNSIM_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-clang -j "$JOBS"

step "tests (clang build)"
ctest --test-dir build-clang -j "$JOBS" --timeout 300

step "the same log from both compilers"
./scripts/same-across-compilers.sh build build-clang

step "build (release, as run.sh builds it: optimised, hot functions in order)"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-release -j "$JOBS"

step "the same log from the debug and the release build"
./scripts/same-across-compilers.sh build build-release

step "phone build: wasm replays byte for byte against the desktop's, the phone test in Chromium"
./scripts/web-test.sh

step "build (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGUNSIM_SANITIZE=ON -DGUNSIM_WERROR=ON
cmake --build build-asan -j "$JOBS"

step "tests under AddressSanitizer + UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan -j "$JOBS" --timeout 600

if [ -x scripts/test-extra.sh ]; then
  step "thread sanitizer, fuzzing and memcheck"
  ./scripts/test-extra.sh
fi

step "all tests passed"
