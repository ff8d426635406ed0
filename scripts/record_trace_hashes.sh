#!/usr/bin/env bash
# Records the trace hash of every mini-game again (tests/app/data/trace_hashes.txt), after
# a change that alters a game's behaviour on purpose. Say why in the commit.
#   scripts/record_trace_hashes.sh [build-dir]      (default: build/dev)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/dev}"
file="$root/tests/app/data/trace_hashes.txt"
"$build/tests/app/ft_app_tests" --gtest_filter='Determinism.*' 2>&1 |
  sed -n 's/^\([A-Za-z]*\): the trace changed; if that is on purpose, record \([0-9a-f]*\)$/\1 \2/p' |
  while read -r scene hash; do
    sed -i "s/^$scene [0-9a-f]*\$/$scene $hash/" "$file"
    echo "recorded $scene $hash"
  done
