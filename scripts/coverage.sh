#!/usr/bin/env bash
# Line coverage of the test suite, per folder of the code: a gcc build with counters
# (build-coverage, GUNSIM_COVERAGE=ON), the suite run once, then gcovr. The figure per folder goes
# to the console; the whole report, file by file, to build-coverage/coverage/index.html. No
# threshold: the figures are for reading, not for failing a build.
#   JOBS   parallel builds and tests (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
JOBS="${JOBS:-$(nproc)}"
BUILD=build-coverage

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGUNSIM_COVERAGE=ON \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$BUILD" -j "$JOBS"
# Counters of an earlier run would add up with this one's.
find "$BUILD" -name '*.gcda' -delete
# A failing test still counts what it ran; the report says so below.
status=0
ctest --test-dir "$BUILD" -j "$JOBS" --timeout 600 >"$BUILD/coverage-tests.log" 2>&1 || status=$?
tail -n 3 "$BUILD/coverage-tests.log"

mkdir -p "$BUILD/coverage"
# Our code only: tests, benchmarks, fuzzers and the build's own files are not what is measured.
gcovr --root . --object-directory "$BUILD" -j "$JOBS" \
  --exclude 'tests/' --exclude 'bench/' --exclude 'fuzz/' --exclude "$BUILD/" --exclude 'build' \
  --json-summary "$BUILD/coverage/summary.json" \
  --html-details "$BUILD/coverage/index.html" >/dev/null

python3 - "$BUILD/coverage/summary.json" <<'PY'
import json, sys
summary = json.load(open(sys.argv[1]))
folders = {}
for f in summary["files"]:
    parts = f["filename"].split("/")
    folder = "/".join(parts[:2]) if parts[0] in ("game", "platform", "engine", "content") and len(parts) > 2 else parts[0]
    total, covered = folders.get(folder, (0, 0))
    folders[folder] = (total + f["line_total"], covered + f["line_covered"])
print(f"{'folder':<24}{'lines':>8}{'covered':>9}{'share':>8}")
for folder in sorted(folders):
    total, covered = folders[folder]
    print(f"{folder:<24}{total:>8}{covered:>9}{100.0 * covered / max(total, 1):>7.1f}%")
print(f"{'all':<24}{summary['line_total']:>8}{summary['line_covered']:>9}{summary['line_percent']:>7.1f}%")
PY
echo "coverage: file by file in $BUILD/coverage/index.html"
if [ "$status" -ne 0 ]; then
  echo "coverage: some tests failed (see $BUILD/coverage-tests.log); the figures count what ran"
fi
