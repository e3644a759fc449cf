#!/bin/bash
# Usage: xvfb_journey.sh QUILLO QUILLO_LEVEL QUILLO_DATA WORK [SHOTS]
# The level editor under a virtual X server with real mouse and key events (xdotool): open a shipped
# level, add a stone and undo it, add a car, test-play and win, keep the run as the solution, save, copy
# the share code. Then the GM panel: absent without --gm, and with it the track prop set to 5. SHOTS,
# when given, receives screenshots of the level editor, the scenery editor and the GM dialog.
set -u
game=$1 tool=$2 data=$3 work=$4 shots=${5:-}
fail() { echo "FAIL: $*"; [[ -f $work/editor.log ]] && tail -20 "$work/editor.log"; exit 1; }
rm -rf "$work" && mkdir -p "$work"
[[ -n $shots ]] && mkdir -p "$shots"

display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 540x960x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game_pid $xvfb 2>/dev/null; wait 2>/dev/null' EXIT
game_pid=
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

window() {  # waits for the game's window and prints its id
    for _ in $(seq 100); do
        id=$(xdotool search --pid "$1" 2>/dev/null | tail -1)
        [[ -n $id ]] && { echo "$id"; return; }
        sleep 0.1
    done
    fail "no window"
}
# Cell centres of a 5 x 5 board as the editor frames it in a 540 x 960 window.
cx() { echo $((116 + 77 * $1 + ($2 * (270 - 116 - 77 * $1)) / 40)); }
cy() { local ys=(590 512 440 370 302); echo "${ys[$2]}"; }
click() { xdotool mousemove --window "$wid" "$(cx "$1" "$2")" "$(cy "$1" "$2")" click 1; sleep 0.3; }
key() { xdotool key --window "$wid" "$@"; sleep 0.3; }
shot() {  # F12 writes the editor's picture
    key F12
    [[ -n $shots ]] && cp "$work/data/editor/screenshots/editor.png" "$shots/$1.png"
}

# A player's store to compare against: the game run once on the data folder.
mkdir -p "$work/data"
SDL_VIDEODRIVER=offscreen "$game" --level 1 --screenshot "$work/first.png" --frames 3 --data-dir "$work/data" \
    >/dev/null 2>&1 || fail "the game does not start"
"$data" dump --data-dir "$work/data" >"$work/dump.before" || fail "dump"

"$game" --editor Chapter1/Level01 --data-dir "$work/data" >"$work/editor.log" 2>&1 &
game_pid=$!
wid=$(window $game_pid)
sleep 1
key 1 && click 0 0                        # a stone in the corner
key ctrl+z                                # and undone
key 3 && key n && key n && click 2 0      # the first car becomes number 1
key shift+n && click 2 4                  # a car number 0 on the exit piece
shot level-editor
key t                                     # test-play
xdotool mousemove --window "$wid" "$(cx 2 0)" "$(cy 2 0)" mousedown 1
for row in 1 2 3 4; do
    sleep 0.15
    xdotool mousemove --window "$wid" "$(cx 2 $row)" "$(cy 2 $row)"
done
sleep 0.15
xdotool mouseup 1
sleep 0.3
key space
sleep 4
shot test-play
key k && key Escape                       # keep the win, back to the editor
key ctrl+s
# The save re-reads and checks what it wrote; on a busy machine that takes a while.
for _ in $(seq 100); do [[ -f $work/data/editor/Chapter1/Level01.solution.json ]] && break; sleep 0.1; done
sleep 0.3
key ctrl+c                                # the share code of the board as saved
key Tab
shot scenery-editor
key Tab && key Escape
for _ in $(seq 100); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $game_pid 2>/dev/null && fail "the editor did not quit on Escape (unsaved changes?)"
game_pid=

saved=$work/data/editor/Chapter1
for f in Level01.json Level01.level.json Level01.solution.json; do
    [[ -f $saved/$f ]] || fail "no $f in the editor folder"
done
grep -q '"Index": 1' "$saved/Level01.json" || fail "the renumbered car was not saved"
# The copied code reads back as the saved map, byte for byte.
code=$(sed -nE 's/.*copy code: ([0-9A-Z]+)$/\1/p' "$work/editor.log" | tail -1)
[[ -n $code ]] || fail "Ctrl+C copied no code"
"$tool" decode "$code" --out "$work/copied.json" >/dev/null || fail "the copied code $code does not decode"
cmp -s "$work/copied.json" "$saved/Level01.json" || fail "the copied code is not the saved map"
[[ $(grep -c '"ObstacleType"' "$saved/Level01.json") -eq 2 ]] || fail "the undone stone was saved"
[[ $(grep -c '"Index"' "$saved/Level01.json") -eq 2 ]] || fail "the new car was not saved"
"$tool" replay "$saved/Level01.solution.json" --expect-win >"$work/replay.log" || fail "the kept solution does not win"
"$data" dump --data-dir "$work/data" >"$work/dump.after" || fail "dump after"
cmp -s "$work/dump.before" "$work/dump.after" || fail "the editor changed the player's store"

# The GM panel: not there without --gm; with it the track prop goes to 5.
printf 'wait 0.5\ndump-ui %s\n' "$work/ui.txt" >"$work/dump.script"
SDL_VIDEODRIVER=offscreen "$game" --level 1 --script "$work/dump.script" --data-dir "$work/data" >/dev/null 2>&1 ||
    fail "the UI dump without --gm"
grep -q GMTag "$work/ui.txt" && fail "a GM object exists without --gm"
SDL_VIDEODRIVER=offscreen "$game" --level 1 --gm --script "$work/dump.script" --data-dir "$work/data" >/dev/null 2>&1 ||
    fail "the UI dump with --gm"
grep -q GMTag "$work/ui.txt" || fail "no GM tag with --gm"
before=$("$data" get Bag.trackNumber --data-dir "$work/data" | grep -o '"value": [-0-9]*' | grep -o '[-0-9]*$')
"$game" --level 1 --gm --data-dir "$work/data" >"$work/gm.log" 2>&1 &
game_pid=$!
wid=$(window $game_pid)
sleep 1.5
key F10
sleep 0.5
# The dialog's fields in a 540 x 960 window: ID, then Count; the OK button.
xdotool mousemove --window "$wid" 270 465 click 1 && sleep 0.2 && xdotool type --window "$wid" 3 && sleep 0.2
xdotool mousemove --window "$wid" 270 570 click 1 && sleep 0.2 &&
    xdotool type --window "$wid" -- "$((5 - ${before:-0}))" && sleep 0.2
key F12
sleep 0.3
[[ -n $shots ]] && cp "$(ls -t "$work"/data/*/screenshots/*.png | head -1)" "$shots/gm-panel.png"
xdotool mousemove --window "$wid" 170 705 click 1
sleep 0.5
kill $game_pid
wait $game_pid 2>/dev/null
game_pid=
"$data" get Bag.trackNumber --data-dir "$work/data" | grep -q '"value": 5' ||
    fail "Bag.trackNumber is not 5: $("$data" get Bag.trackNumber --data-dir "$work/data")"
echo "journey: all well"
