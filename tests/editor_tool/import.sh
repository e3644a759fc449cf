#!/bin/bash
# Usage: import.sh QUILLO_LEVEL ASSETS WORK. Imports editor saves into a copy of the assets: refusals
# leave every file as it was, a sound level lands with its solution and configuration row, and the
# folder then passes check and validate.
set -u
tool=$1 assets=$2 work=$3
rm -rf "$work" && mkdir -p "$work/save"
cp -r "$assets" "$work/assets"
fail() { echo "FAIL: $*"; exit 1; }
tree() { (cd "$work" && find . -path ./save -prune -o -type f -print0 | sort -z | xargs -0 sha256sum); }

# An editor save: a shipped map, its budget and a reference solution that names the map beside it.
"$tool" edit "$assets/Config/LevelShaper/Chapter1/Level01.json" --ops '[]' --out "$work/save/Bend.json" >/dev/null ||
    fail "edit"
echo '{"RailNum": 5, "StarRating": [5, 5, 3]}' >"$work/save/Bend.level.json"
sed 's|"shape": "Chapter1/Level01"|"map": "Bend.json"|' "$assets/Solutions/Chapter1/Level01.json" \
    >"$work/save/Bend.solution.json"
"$tool" replay "$work/save/Bend.solution.json" --expect-win >/dev/null || fail "the saved solution does not win"
# The same level with a solution that never lays a piece.
cp "$work/save/Bend.json" "$work/save/Idle.json"
cp "$work/save/Bend.level.json" "$work/save/Idle.level.json"
printf '{"map": "Idle.json", "railNum": 5, "starRating": [5, 5, 3], "piecesUsed": 0,\n "actions": [{"start": true}]}\n' \
    >"$work/save/Idle.solution.json"

before=$(tree)
refuse() {  # expected text, then the import's arguments
    local expect=$1
    shift
    out=$("$tool" import "$@" 2>&1)
    code=$?
    [[ $code -eq 2 ]] || fail "import $* exited $code, not 2: $out"
    grep -qF -- "$expect" <<<"$out" || fail "import $* did not say '$expect': $out"
    [[ "$(tree)" == "$before" ]] || fail "import $* changed the folder"
    ls -a "$work" | grep -q quillo-import && fail "import $* left its staging folder"
    return 0
}
refuse "level map Chapter1/Level01 exists" "$work/save/Bend.json" --assets "$work/assets" --shape Chapter1/Level01
refuse "the shape must be ChapterN/LevelMM" "$work/save/Bend.json" --assets "$work/assets" --shape ../../Level01
refuse "the shape must be ChapterN/LevelMM" "$work/save/Bend.json" --assets "$work/assets" --shape Endless/Endless99
refuse "do not pass validate" "$work/save/Idle.json" --assets "$work/assets" --shape Chapter9/Level01
refuse "cannot read" "$work/save/Missing.json" --assets "$work/assets" --shape Chapter9/Level01

"$tool" import "$work/save/Bend.json" --assets "$work/assets" --shape Chapter9/Level01 >"$work/log" 2>&1 ||
    fail "import of a sound level: $(tail -5 "$work/log")"
cmp -s "$work/save/Bend.json" "$work/assets/Config/LevelShaper/Chapter9/Level01.json" || fail "the map did not land"
grep -q '"shape": "Chapter9/Level01"' "$work/assets/Solutions/Chapter9/Level01.json" || fail "the solution did not land"
grep -q '"LevelShape": "Chapter9/Level01", "DecorativeModel": \[\], "RailNum": 5, "StarRating": \[5, 5, 3\]}' \
    "$work/assets/Json/cfgLevelData.json" || fail "no configuration row"
"$tool" check "$work/assets" | grep -q "all well" || fail "check fails after the import"
"$tool" validate "$work/assets" >/dev/null || fail "validate fails after the import"

# Over an existing shape with --replace: the row keeps its id, the budget is the save's.
echo '{"RailNum": 6, "StarRating": [6, 5, 3]}' >"$work/save/Bend.level.json"
"$tool" import "$work/save/Bend.json" --assets "$work/assets" --shape Chapter1/Level01 --replace >"$work/log" 2>&1 ||
    fail "import --replace: $(tail -5 "$work/log")"
grep -q '{"Id": 1001, "Pools": 0, "LevelShape": "Chapter1/Level01", "DecorativeModel": \[\], "RailNum": 6, "StarRating": \[6, 5, 3\]},' \
    "$work/assets/Json/cfgLevelData.json" || fail "the row was not updated in place"
"$tool" check "$work/assets" | grep -q "all well" || fail "check fails after the replace"
"$tool" validate "$work/assets" >/dev/null || fail "validate fails after the replace"
echo "import: all well"
