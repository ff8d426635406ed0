#!/usr/bin/env bash
# Builds the scene loader fuzz target with the "fuzz" preset into build/fuzz and runs it
# for N seconds (default 30) from a corpus seeded with the loader's fixture files.
# Exits non-zero on any finding; the crashing input lands in build/fuzz/artifacts/.
set -euo pipefail
seconds="${1:-30}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"

(cd "$root" && cmake --preset fuzz >/dev/null)
cmake --build "$build" --target scene_loader_fuzz

corpus="$build/corpus/scene_loader"
mkdir -p "$corpus" "$build/artifacts"
find "$root/tests/engine/data/data" -name '*.json' -exec cp {} "$corpus/" \;

# The script parser's target, for the same time, before the scene loader's.
cmake --build "$build" --target script_parser_fuzz
mkdir -p "$build/corpus/script_parser"
find "$root/tests" -path '*/data/*' -name '*.txt' -exec cp {} "$build/corpus/script_parser/" \;
"$build/fuzz/script_parser_fuzz" "$build/corpus/script_parser" -max_total_time="$seconds" \
  -timeout=10 -rss_limit_mb=2048 -max_len=4096 -artifact_prefix="$build/artifacts/"

exec "$build/fuzz/scene_loader_fuzz" "$corpus" \
  -dict="$root/fuzz/scene.dict" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1
