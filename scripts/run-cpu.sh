#!/usr/bin/env bash
# Measures the CPU the game uses during a run, as a player would see it: starts the game in a virtual X
# display of its own with Mesa's software OpenGL (llvmpipe) on a given number of threads, pinned to the
# given cores, plays the level's reference solution in real time (--autoplay --realtime), and reads the
# game's CPU time (all its threads) from the moment the cars set off to the moment the run ends. Prints
# the share of one core, and the frames of the run that came late by the game's own count. Only the
# display and the game this script started are watched and stopped, by their process ids.
#   scripts/run-cpu.sh [LEVEL] [WxH] [CORES] [THREADS]   (defaults: 30 1080x1920 0,1 2)
#   needs Xvfb; uses build/release, or $QUILLO_GAME
set -euo pipefail
cd "$(dirname "$0")/.."
level=${1:-30}
size=${2:-1080x1920}
cores=${3:-0,1}
threads=${4:-2}
game=${QUILLO_GAME:-build/release/app/quillo/quillo}  # another build to compare with
[ -x "$game" ] || { echo "build the release preset first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "not a size WxH: $size" >&2; exit 2; }
screen="$((BASH_REMATCH[1] + 64))x$((BASH_REMATCH[2] + 64))x24"
data=$(mktemp -d)
xvfb=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$data"
}
trap cleanup EXIT
# The display shares the game's cores, as it would on the machine it stands for. Xvfb picks a free
# display number and writes it to the file.
taskset -c "$cores" Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$data/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$data/display" ] && break; sleep 0.1; done
[ -s "$data/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
# taskset and env both hand the process on, so $! is the game itself. The log exists before the game
# starts, for the waits below.
: >"$data/game.log"
DISPLAY=":$(head -n1 "$data/display")" taskset -c "$cores" env LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
    LP_NUM_THREADS="$threads" "$game" --level "$level" --autoplay --realtime --speed 1 --size "$size" \
    --data-dir "$data/game" >"$data/game.log" 2>&1 &
pid=$!
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now() { date +%s.%N; }
# Waits for a line of the game's log; false when the game ended first.
await() {
    while ! grep -q "$1" "$data/game.log"; do
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.01
    done
}
fail() {
    echo "$1; the game's log:" >&2
    cat "$data/game.log" >&2
    exit 1
}
await "autoplay: the run starts" || fail "the run did not start"
before=$(ticks "$pid")
t0=$(now)
await "autoplay: the run ends" || fail "the run did not end"
after=$(ticks "$pid")
t1=$(now)
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the level was not won (exit status $status)"
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v t0="$t0" -v t1="$t1" -v level="$level" -v size="$size" \
    -v threads="$threads" -v cores="$cores" \
    'BEGIN { s = t1 - t0; printf "run CPU: %.0f%% of one core over the %.1f s run (level %s, %s, llvmpipe on %s threads, cores %s)\n", 100 * t / hz / s, s, level, size, threads, cores }'
sed -n 's/.*autoplay: the run ends after /frames: /p' "$data/game.log"
