#!/bin/bash
# Usage: round_trip.sh QUILLO_LEVEL ASSETS WORK. Loads and saves every level map and scenery file with
# no operations and compares the bytes.
set -u
tool=$1 assets=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
failed=0 count=0
while IFS= read -r -d '' file; do
    flag=()
    [[ $file == */Config/Scene/* ]] && flag=(--scenery)
    if ! "$tool" edit "$file" "${flag[@]}" --ops '[]' --out "$work/out.json" >"$work/log" 2>&1; then
        echo "FAIL: $file: $(cat "$work/log")"
        failed=1
    elif ! cmp -s "$file" "$work/out.json"; then
        echo "FAIL: $file is not written back byte for byte"
        diff "$file" "$work/out.json" | head -10
        failed=1
    fi
    count=$((count + 1))
done < <(find "$assets/Config/LevelShaper" "$assets/Config/Scene" -name '*.json' -print0)
echo "$count files"
[[ $count -gt 0 && $failed -eq 0 ]]
