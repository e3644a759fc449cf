#!/usr/bin/env bash
# Runs the game on a player script from a fresh data folder and checks how it ended.
#
#   journey.sh QUILLO QUILLO_DATA DATA_DIR SCRIPT EXPECT_CODE [options] [-- game arguments]
#     --set KEY KIND VALUE   store a value before the game starts (quillo-data set)
#     --asset PATH SOURCE    the game reads a copy of the shipped assets ($QUILLO_SOURCE_ASSETS) with
#                            SOURCE in place of PATH (a table without an entry, say)
#     --err TEXT             standard error must contain TEXT
#     --log TEXT             the game's log (standard output) must contain TEXT
#     --get KEY VALUE        afterwards, the stored value of KEY must be VALUE (as quillo-data get prints it)
#     --file FILE TEXT       afterwards, FILE must exist and contain TEXT ("PNG" checks a picture's header)
# The game runs in DATA_DIR, so the files a script writes by a relative name land there; FILE is
# relative to it too.
set -u
quillo=$1 data_tool=$2 data=$3 script=$4 expect_code=$5
shift 5
sets=() assets=() errs=() logs=() gets=() files=() args=()
while [ $# -gt 0 ]; do
  case $1 in
    --set) sets+=("$2" "$3" "$4"); shift 4 ;;
    --asset) assets+=("$2" "$3"); shift 3 ;;
    --err) errs+=("$2"); shift 2 ;;
    --log) logs+=("$2"); shift 2 ;;
    --get) gets+=("$2" "$3"); shift 3 ;;
    --file) files+=("$2" "$3"); shift 3 ;;
    --) shift; args=("$@"); break ;;
    *) echo "journey.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
rm -rf "$data"
mkdir -p "$data"
for ((i = 0; i < ${#sets[@]}; i += 3)); do
  "$data_tool" set "${sets[i]}" "${sets[i+1]}" "${sets[i+2]}" --data-dir "$data" >/dev/null || exit 1
done
if [ ${#assets[@]} -gt 0 ]; then
  cp -r "${QUILLO_SOURCE_ASSETS:?the shipped assets folder}" "$data/assets" || exit 1
  for ((i = 0; i < ${#assets[@]}; i += 2)); do
    cp "${assets[i+1]}" "$data/assets/${assets[i]}" || exit 1
  done
  export QUILLO_ASSETS="$data/assets"
fi
cd "$data" || exit 1
SDL_VIDEODRIVER=${SDL_VIDEODRIVER-dummy} "$quillo" --script "$script" --data-dir "$data" ${args[@]+"${args[@]}"} \
  >"$data/stdout.txt" 2>"$data/stderr.txt"
code=$?
cat "$data/stderr.txt" >&2
fail=0
if [ "$code" != "$expect_code" ]; then
  echo "journey: exit code $code, expected $expect_code" >&2
  fail=1
fi
for text in ${errs[@]+"${errs[@]}"}; do
  grep -qF -- "$text" "$data/stderr.txt" || { echo "journey: standard error lacks: $text" >&2; fail=1; }
done
for text in ${logs[@]+"${logs[@]}"}; do
  grep -qF -- "$text" "$data/stdout.txt" || { echo "journey: the log lacks: $text" >&2; fail=1; }
done
for ((i = 0; i < ${#gets[@]}; i += 2)); do
  got=$("$data_tool" get "${gets[i]}" --data-dir "$data" 2>&1 | tr -d '\n')
  echo "$got" | grep -qF -- "\"value\": ${gets[i+1]}" ||
    { echo "journey: ${gets[i]} is $got, expected ${gets[i+1]}" >&2; fail=1; }
done
for ((i = 0; i < ${#files[@]}; i += 2)); do
  f=${files[i]} text=${files[i+1]}
  if [ ! -s "$f" ]; then
    echo "journey: $f was not written" >&2; fail=1
  elif [ "$text" = PNG ]; then
    head -c 8 "$f" | grep -q PNG || { echo "journey: $f is not a PNG" >&2; fail=1; }
  else
    grep -qF -- "$text" "$f" || { echo "journey: $f lacks: $text" >&2; fail=1; }
  fi
done
exit $fail
