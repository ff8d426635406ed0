#!/usr/bin/env bash
# Builds the fuzz targets with the "fuzz" preset into build/fuzz and runs each from a corpus
# seeded with the shipped files and test fixtures it reads: the scene loader for N seconds
# (default 30), every other target for FT_FUZZ_SHORT seconds (default 5).
# Exits non-zero on any finding; the crashing input lands in build/fuzz/artifacts/<target>/.
set -euo pipefail
seconds="${1:-30}"
short="${FT_FUZZ_SHORT:-5}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
source "$root/fuzz/targets.sh"

(cd "$root" && cmake --preset fuzz >/dev/null)
cmake --build "$build" --target $(printf '%s_fuzz ' "${fuzz_targets[@]}")

for target in "${fuzz_targets[@]}"; do
  t="$short"
  [ "$target" = scene_loader ] && t="$seconds"
  echo "== fuzzing $target for $t s"
  corpus="$build/corpus/$target"
  seed_corpus "$target" "$corpus"
  mkdir -p "$build/artifacts/$target"
  "$build/fuzz/${target}_fuzz" "$corpus" -dict="$(dict_of "$target")" \
    -max_total_time="$t" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1
done
