#!/usr/bin/env bash
# Soak: builds the sanitizer preset and lets the autoplayer play ROUNDS rounds over
# several seeds and mistake rates, then sums it up: rounds per mini-game, wins, losses,
# skips, sanitizer findings, warning and error lines, rounds that overran their clock,
# and peak memory of each run cut short against its end.
#   scripts/soak.sh ROUNDS [--require-all]      (JOBS=N: build jobs)
# --require-all also fails unless every mini-game of the turn was won and lost.
set -euo pipefail
rounds="${1:?usage: scripts/soak.sh ROUNDS [--require-all]}"
require_all="${2:-}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"

cd "$root"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target fourtrials >/dev/null
exe="$root/build/asan/app/fourtrials"

seeds=(1 2 3)
mistakes=(0 0.25 0.6)
runs=$(( ${#seeds[@]} * ${#mistakes[@]} ))
per=$(( (rounds + runs - 1) / runs ))
turn=$(awk -F'"All_Scene_name": *\\[' 'NF>1{split($2,a,"]"); print split(a[1],b,",")}' \
  assets/scenes/Loading.json)
turn=${turn:-1}
# Peak memory is a high-water mark that also climbs with content first met in later
# levels (the red-light blade and weather, more shards), so growth is judged
# against the same run cut where it had met every level up to CONTENT_LEVEL in each
# mini-game (from there on levels bring no new kind of content), at half its rounds at
# least. When that cut leaves less than a quarter of the run, the run is played on to
# twice the cut for the memory figure alone; only runs long enough to meet it all count.
content_level="${CONTENT_LEVEL:-6}"
half=$(( per / 2 > turn ? per / 2 : turn ))
judge_memory=$(( per >= 40 ? 1 : 0 ))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A small quarantine keeps the peak-memory figures about the game, not the sanitizer.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=4:thread_local_quarantine_size_kb=64 UBSAN_OPTIONS=print_stacktrace=1 ALSOFT_DRIVERS=null

# The round at which a run's log first met its last new level (levels above
# CONTENT_LEVEL count as that level).
last_new_level() {
  awk -v k="$content_level" '/^autoplay: [A-Za-z]+ level/ {
      n++; l = $4 > k ? k : $4
      if (!seen[$2, l]++) last = n
    } END { print last + 0 }' "$1"
}

# One seed and mistake rate: the whole run, then the run cut once it had met every
# level (the memory baseline), and when that is late, the run played on further.
# Each run opens the turn at another mini-game, so every one of them is met early in
# some run at every mistake rate, short runs too (a careless run otherwise stays long in
# the first games it loses).
run_one() {
  local i=$1 s=$2 m=$3 rc=0 cut ends
  local start="--pref LOAD_SCENE_NUMBER=$(( (i - 1) % turn ))"
  "$exe" --headless $start --seed "$s" --autoplay-mistakes "$m" --autoplay-rounds "$per" --stats \
    --prefs "$work/run$i.sqlite" >"$work/run$i.out" 2>&1 || rc=$?
  cut=$(last_new_level "$work/run$i.out")
  cut=$(( cut > half ? cut : half ))
  ends=$per
  if [ "$judge_memory" -eq 1 ] && [ $(( cut * 4 )) -gt $(( per * 3 )) ]; then
    ends=$(( cut * 2 ))
    "$exe" --headless $start --seed "$s" --autoplay-mistakes "$m" --autoplay-rounds "$ends" --stats \
      --prefs "$work/ext$i.sqlite" >"$work/ext$i.out" 2>&1 || rc=$?
  fi
  echo "$rc" >"$work/rc$i"
  "$exe" --headless $start --seed "$s" --autoplay-mistakes "$m" --autoplay-rounds "$cut" \
    --stats --prefs "$work/first$i.sqlite" >"$work/first$i.out" 2>&1 || true
  echo "$cut $ends" >"$work/cut$i"
}

i=0
for s in "${seeds[@]}"; do
  for m in "${mistakes[@]}"; do
    i=$((i + 1))
    run_one "$i" "$s" "$m" &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  done
done
wait

status=0
peaks=()
i=0
for s in "${seeds[@]}"; do
  for m in "${mistakes[@]}"; do
    i=$((i + 1))
    rc=$(cat "$work/rc$i")
    first=$(awk '/^peak memory:/{print $3}' "$work/first$i.out")
    read -r cut ends <"$work/cut$i"
    end_out="$work/run$i.out"
    [ "$ends" -eq "$per" ] || end_out="$work/ext$i.out"
    last=$(awk '/^peak memory:/{print $3}' "$end_out")
    if [ "$rc" -ne 0 ]; then
      echo "soak: seed $s mistakes $m ended with status $rc" >&2
      tail -n 5 "$work/run$i.out" >&2
      status=1
    fi
    peaks+=("seed $s mistakes $m: ${first:-?} MiB after $cut rounds, ${last:-?} MiB after $ends")
    if [ "$judge_memory" -eq 1 ] && [ -n "$first" ] && [ -n "$last" ] &&
       awk -v a="$first" -v b="$last" 'BEGIN{exit !(b > a * 1.10)}'; then
      echo "soak: seed $s mistakes $m: peak memory grew over 10 % ($first -> $last MiB)" >&2
      status=1
    fi
  done
done

cat "$work"/run*.out >"$work/all.out"
echo "== soak: $runs runs of $per rounds (seeds ${seeds[*]}, mistake rates ${mistakes[*]})"
awk '/^autoplay: [A-Za-z]+ level/ {
       scene=$2; out=$5; n[scene]++; c[scene, out]++; total++
       len=$7; clock=$10
       if (len > clock + 10) { over++; print "soak: overran its clock: " $0 > "/dev/stderr" }
     }
     END {
       printf "rounds: %d\n", total
       for (s in n) printf "  %-8s %4d rounds, %4d won, %4d lost, %4d skipped\n", s, n[s], c[s,"won"], c[s,"lost"], c[s,"skipped"]
       printf "rounds over their clock + 10 s: %d\n", over
     }' "$work/all.out"
# The runs played on for the memory figure are checked by the sanitizers too.
findings=$(cat "$work/all.out" "$work"/ext*.out 2>/dev/null |
  grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' || true)
warnings=$(grep -viE '^(autoplay|frames|mean frame|worst frame|peak memory)' "$work/all.out" |
  grep -ciE 'warning|error|cannot|refused' || true)
echo "sanitizer findings: $findings"
echo "warning or error lines: $warnings"
grep -viE '^(autoplay|frames|mean frame|worst frame|peak memory)' "$work/all.out" |
  grep -iE 'warning|error|cannot|refused' | sort | uniq -c | sort -rn | head -n 5 || true
[ "$judge_memory" -eq 1 ] && printf 'peak memory (the end within 10 %% of the cut run):\n' ||
  printf 'peak memory (runs too short to judge growth):\n'
printf '  %s\n' "${peaks[@]}"

[ "$findings" -eq 0 ] || status=1
grep -qE '^autoplay: .* (won|lost)' "$work/all.out" || status=1
if awk '/^autoplay: [A-Za-z]+ level/ { if ($7 > $10 + 10) bad=1 } END { exit !bad }' "$work/all.out"; then
  status=1
fi
if [ "$require_all" = "--require-all" ]; then
  scenes=$(awk -F'"All_Scene_name": *\\[' 'NF>1{split($2,a,"]"); gsub(/[" ]/,"",a[1]); print a[1]}' \
    assets/scenes/Loading.json | tr ',' ' ')
  for sc in $scenes; do
    for out in won lost; do
      if ! grep -qE "^autoplay: $sc level [0-9]+ $out " "$work/all.out"; then
        echo "soak: $sc was never $out" >&2
        status=1
      fi
    done
  done
fi
[ "$status" -eq 0 ] && echo "soak passed" || echo "soak FAILED"
exit "$status"
