#!/usr/bin/env bash
# Wins the first level by autoplay with SDL's disk audio driver and looks at what reached the "device":
#   disk_audio.sh QUILLO QUILLO_DATA DIR on   the output holds sound (non-zero samples)
#   disk_audio.sh QUILLO QUILLO_DATA DIR sound  with the music off, the level's sounds are still heard
#   disk_audio.sh QUILLO QUILLO_DATA DIR off  with music and sound switched off it holds only zeros
set -u
quillo=$1 data_tool=$2 dir=$3 mode=$4
rm -rf "$dir" && mkdir -p "$dir" || exit 1
if [ "$mode" != on ]; then
  "$data_tool" set User.bMusic int 0 --data-dir "$dir/data" >/dev/null || exit 1
fi
if [ "$mode" = off ]; then
  "$data_tool" set User.bSound int 0 --data-dir "$dir/data" >/dev/null || exit 1
fi
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/out.raw" \
  "$quillo" --level 1 --autoplay --data-dir "$dir/data" >"$dir/log" 2>&1 || { echo "the level was not won"; cat "$dir/log"; exit 1; }
grep -q "audio: disk output" "$dir/log" || { echo "the disk device did not open"; cat "$dir/log"; exit 1; }
bytes=$(stat -c %s "$dir/out.raw" 2>/dev/null || echo 0)
nonzero=$(tr -d '\0' <"$dir/out.raw" | wc -c)
echo "output: $bytes bytes, $nonzero of them not zero"
# At 44.1 kHz, 16-bit stereo a level takes far more than one 1024-frame buffer.
[ "$bytes" -ge 8192 ] || { echo "too little output"; exit 1; }
if [ "$mode" = off ]; then
  [ "$nonzero" -eq 0 ]
else
  [ "$nonzero" -gt 0 ]
fi
