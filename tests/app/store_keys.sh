#!/usr/bin/env bash
# Plays level 5 twice from fresh data folders, once plainly and once with the colour-marks switch, undo,
# the hint and the run speed, and checks that the second store holds exactly the keys of the first plus
# Settings.colourMarks and Settings.runSpeed.
#
#   store_keys.sh QUILLO QUILLO_DATA WORK SCRIPTS
set -u
quillo=$1 data_tool=$2 work=$3 scripts=$4
keys() {
  local name=$1
  rm -rf "$work/$name" && mkdir -p "$work/$name"
  "$data_tool" set User.maxLv int 5 --data-dir "$work/$name" >/dev/null || exit 1
  "$data_tool" set Bag.energy int 2 --data-dir "$work/$name" >/dev/null || exit 1
  SDL_VIDEODRIVER=dummy "$quillo" --script "$scripts/comforts_$name.txt" --data-dir "$work/$name" --level 5 \
    >"$work/$name/stdout.txt" 2>"$work/$name/stderr.txt" || { cat "$work/$name/stderr.txt" >&2; exit 1; }
  "$data_tool" dump --data-dir "$work/$name" | grep -E '^  "[^"]+": \{' | sed -E 's/^  "([^"]+)".*/\1/' | sort
}
plain=$(keys plain) || exit 1
used=$(keys used) || exit 1
added=$(comm -13 <(echo "$plain") <(echo "$used"))
gone=$(comm -23 <(echo "$plain") <(echo "$used"))
echo "keys after a plain win: $(echo $plain)"
echo "added by the comforts: ${added:-none}; gone: ${gone:-none}"
[ "$added" = "$(printf 'Settings.colourMarks\nSettings.runSpeed')" ] && [ -z "$gone" ]
