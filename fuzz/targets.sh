# Sourced by fuzz/run.sh and scripts/fuzz.sh: the fuzz targets and the files that seed them.
# seed_corpus TARGET DIR copies the shipped files and test fixtures the target reads into DIR.
# dict_of TARGET prints the dictionary file for the target.
fuzz_targets=(scene_loader json_reader settings clip controller materials script_parser)

seed_corpus() {
  local target="$1" dir="$2"
  local -a from=()
  local pattern='*.json'
  case "$target" in
    scene_loader) from=("$root/tests/engine/data/data") ;;
    json_reader)
      from=("$root/tests/engine/data/data" "$root/assets/anim" "$root/assets/materials.json"
            "$root/assets/settings.json" "$root/fuzz/seeds/settings") ;;
    settings) from=("$root/assets/settings.json" "$root/fuzz/seeds/settings") ;;
    clip) from=("$root/assets/anim/clips" "$root/tests/engine/anim/data/anim/clips"
                "$root/tests/engine/anim/data/badroot/anim/clips"
                "$root/tests/engine/anim/data/nullroot/anim/clips") ;;
    controller) from=("$root/assets/anim/controllers" "$root/tests/engine/anim/data/anim/controllers"
                      "$root/tests/engine/anim/data/badroot/anim/controllers") ;;
    materials) from=("$root/assets/materials.json" "$root/tests/engine/view/data") ;;
    script_parser) from=("$root/tests" "$root/tools/screenshots"); pattern='*.txt' ;;
    *) echo "unknown fuzz target '$target' (${fuzz_targets[*]})" >&2; return 1 ;;
  esac
  mkdir -p "$dir"
  local n=0
  while IFS= read -r -d '' f; do
    cp "$f" "$dir/seed_$((n++))_$(basename "$f")"
  done < <(find "${from[@]}" -name "$pattern" -print0)
}

dict_of() {
  case "$1" in
    scene_loader) echo "$root/fuzz/scene.dict" ;;
    script_parser) echo "$root/fuzz/script.dict" ;;
    *) echo "$root/fuzz/json.dict" ;;
  esac
}
