#!/bin/bash
# Usage: refusals.sh QUILLO_LEVEL ASSETS WORK. The headless editor's refusals, one row each: the
# operation is refused with its message, the exit status is 2 and nothing is written.
set -u
tool=$1 assets=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
map=$assets/Config/LevelShaper/Chapter1/Level01.json  # car at (2, 0), exit piece at (2, 4), stones
scene=$assets/Config/Scene/Canyon.json                 # a decoration at (4, 0), the board at (7, 10)
tunnel() { echo "{\"op\": \"track\", \"cell\": [$1, 0], \"shape\": 0, \"function\": 2, \"color\": 1, \"tunnel\": $2}"; }
# name | file | flag | operations | expected text
cases=(
    "stone on a piece|$map||[{\"op\": \"stone\", \"cell\": [2, 4]}]|a stone cannot go on the piece at (2, 4)"
    "stone on a car|$map||[{\"op\": \"stone\", \"cell\": [2, 0]}]|a stone cannot go on the car at (2, 0)"
    "car on an empty cell|$map||[{\"op\": \"car\", \"cell\": [1, 1], \"direction\": 4}]|a car needs a piece under it"
    "second exit|$map||[{\"op\": \"exit\", \"cell\": [0, 0]}]|cancel it before marking another"
    "third tunnel of a colour|$map||[$(tunnel 0 2), $(tunnel 1 1), $(tunnel 3 2)]|tunnels come in pairs"
    "second decoration in a cell|$scene|--scenery|[{\"op\": \"decor\", \"cell\": [4, 0], \"type\": 0}]|holds a decoration already"
    "a save with checker problems|$map||[$(tunnel 0 2)]|has no partner of colour"
    "a scenery without its board|$scene|--scenery|[{\"op\": \"cancel-board\", \"cell\": [7, 10]}]|the board's position is not marked"
    "malformed operations|$map||[{\"op\": \"stone\"}]|\"cell\" is missing"
)
failed=0
for row in "${cases[@]}"; do
    IFS='|' read -r name file flag ops expect <<<"$row"
    out=$work/out.json
    log=$("$tool" edit "$file" $flag --ops "$ops" --out "$out" 2>&1)
    code=$?
    if [[ $code -ne 2 ]] || ! grep -qF -- "$expect" <<<"$log" || ! grep -q "nothing written" <<<"$log" || [[ -e $out ]]; then
        echo "FAIL: $name (exit $code): $log"
        failed=1
    fi
done
[[ $failed -eq 0 ]] && echo "refusals: all well"
exit $failed
