#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds from scratch and runs every test suite:
# the dev build, the same suite under ASan+UBSan, and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

echo "== dev build (warnings are errors)"
cmake --preset dev -DFT_BUILD_BENCH=ON >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

echo "== sanitizer build (ASan + UBSan)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"

if [ -x fuzz/run.sh ] || [ -f fuzz/run.sh ]; then
  echo "== fuzzing (scene loader 30 s, the other targets a few seconds each)"
  bash fuzz/run.sh 30
fi
echo "all test suites passed"
