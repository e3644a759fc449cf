#!/usr/bin/env bash
# Builds one libFuzzer harness (fuzz/NAME.cpp) in build/fuzz and runs it for SECONDS, niced, on its
# seed corpus made from the assets. Extra arguments go to libFuzzer, e.g. -runs=N, -jobs=4 -workers=4.
#   scripts/fuzz.sh level_map 60
#   scripts/fuzz.sh config_tables 3600 -runs=2500000 -jobs=4 -workers=4
# The corpus grows in build/fuzz/corpus/NAME; crashes land in build/fuzz/artifacts/NAME/ and the logs of
# parallel jobs in build/fuzz/logs/NAME/. A finding is replayed with:
#   build/fuzz/fuzz/fuzz_NAME build/fuzz/artifacts/NAME/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
    echo "usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options]" >&2
    echo "harnesses: $(cd fuzz && ls *.cpp | sed 's/\.cpp$//' | tr '\n' ' ')" >&2
    exit 2
fi
name=$1
seconds=$2
shift 2
if [ ! -f "fuzz/$name.cpp" ]; then
    echo "scripts/fuzz.sh: no harness fuzz/$name.cpp" >&2
    exit 2
fi

# The compiler and its fuzzing runtime are needed only here.
need=()
for p in clang-14 libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
scripts/deps.sh

build=$PWD/build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-4}" --target "fuzz_$name" >/dev/null
binary=$build/fuzz/fuzz_$name

# Seeds: the shipped files each reader reads, made afresh on every run.
seeds=$build/seeds/$name
rm -rf "$seeds"
mkdir -p "$seeds" "$build/corpus/$name" "$build/artifacts/$name" "$build/logs/$name"
copy() {  # copy FILE... : each into the seeds under a name of its path
    for f in "$@"; do cp "$f" "$seeds/$(echo "$f" | tr '/' '_')"; done
}
case $name in
    level_map) copy assets/Config/LevelShaper/*/*.json ;;
    scenery) copy assets/Config/Scene/*.json ;;
    replay_script) copy assets/Solutions/*/*.json tests/data/motion/replay/*.json ;;
    audio_table) copy assets/Json/Other/cfgAudio.json ;;
    config_tables)
        # The first byte picks the reader, in the harness's order.
        i=0
        for f in assets/Json/cfgLevelData.json assets/Json/cfgLevelFixed.json \
                 assets/Json/cfgLevelLoopStage.json assets/Json/cfgLevelReward.json \
                 assets/Json/cfgTrainShow.json assets/Json/cfgGuildShow.json \
                 assets/Json/Chest/cfgLevelChest.json assets/Json/Const/ads_const.json \
                 assets/Json/Const/base_const.json assets/Json/Const/level_const.json; do
            { printf "\\$(printf '%03o' $i)"; cat "$f"; } > "$seeds/$i-$(basename "$f")"
            i=$((i + 1))
        done
        for v in '[1, 2]' '{"3": [150, 3]}' '"2.5"' 'true' '0.5'; do
            printf '\012%s' "$v" > "$seeds/10-$(echo "$v" | md5sum | cut -c1-8)"
        done
        ;;
    pref_codec)
        n=0
        for v in '{"1":[5,9],"2":[]}' '{"Apple":3,"7":-1}' '["a","b\u00e9"]' '[true,null,false]' \
                 '{"x":[0,255]}' '9223372036854775807' '-2.5' '1e+20' 'NaN' '[0.1,-0.0]'; do
            printf '%s' "$v" > "$seeds/$n"
            n=$((n + 1))
        done
        ;;
    prefs_store) QUILLO_FUZZ_SEED="$seeds/prefs.sqlite3" "$binary" ;;
    *) echo "scripts/fuzz.sh: no seeds for $name" >&2 ;;
esac

cd "$build/logs/$name"
exec nice -n 10 "$binary" -max_total_time="$seconds" -artifact_prefix="$build/artifacts/$name/" \
    -print_final_stats=1 "$@" "$build/corpus/$name" "$seeds"
