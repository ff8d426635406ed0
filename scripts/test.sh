#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds from scratch and runs every test suite:
# the dev build, the same suite under ASan+UBSan, a short autoplay soak under the
# sanitizers, and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

echo "== dev build (warnings are errors)"
cmake --preset dev -DFT_BUILD_BENCH=ON >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

echo "== installed game finds its assets"
inst=$(mktemp -d)
cmake --install build/dev --prefix "$inst" >/dev/null
for f in bin/fourtrials share/applications/fourtrials.desktop \
         share/icons/hicolor/128x128/apps/fourtrials.png share/fourtrials/assets/scenes/build.json; do
  [ -e "$inst/$f" ] || { echo "cmake --install left out $f" >&2; exit 1; }
done
(cd / && env -u FOURTRIALS_ASSETS "$inst/bin/fourtrials" --headless --frames 30 \
  --prefs "$inst/p.sqlite" >/dev/null)
rm -rf "$inst"

echo "== sanitizer build (ASan + UBSan)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"

echo "== short soak under the sanitizers (every mini-game won and lost)"
JOBS="$jobs" bash scripts/soak.sh 40 --require-all

if [ -x fuzz/run.sh ] || [ -f fuzz/run.sh ]; then
  echo "== fuzzing (scene loader 30 s, the other targets a few seconds each)"
  bash fuzz/run.sh 30
fi
echo "all test suites passed"
