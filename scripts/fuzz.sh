#!/usr/bin/env bash
# Runs one fuzz target for longer, with several workers:
#   scripts/fuzz.sh TARGET SECONDS [WORKERS]
# TARGET is one of scene_loader json_reader settings clip controller materials. WORKERS
# defaults to half the cores. The corpus grows in build/fuzz/corpus/TARGET and is kept between
# runs; a crashing input lands in build/fuzz/artifacts/TARGET/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/fuzz/targets.sh"
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [WORKERS]  (targets: ${fuzz_targets[*]})" >&2
  exit 2
fi
target="$1" seconds="$2" workers="${3:-$(( ($(nproc) + 1) / 2 ))}"
build="$root/build/fuzz"
corpus="$build/corpus/$target"

seed_corpus "$target" "$corpus"
(cd "$root" && cmake --preset fuzz >/dev/null)
cmake --build "$build" --target "${target}_fuzz"
mkdir -p "$build/artifacts/$target"
exec "$build/fuzz/${target}_fuzz" "$corpus" -dict="$(dict_of "$target")" -fork="$workers" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1
