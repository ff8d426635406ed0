#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the optimised game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Only the game: no tests, no benchmarks. JOBS=N limits the build jobs.
cmake --preset release -DFT_BUILD_TESTS=OFF -DFT_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target fourtrials
exec ./build/release/app/fourtrials "$@"
