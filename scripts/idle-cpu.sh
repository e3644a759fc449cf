#!/usr/bin/env bash
# Measures the CPU the game uses while nothing moves: starts it on a level in a virtual X display of its
# own, lets it settle, then reads its CPU time over a quiet stretch. Prints the share of one core. Only
# the display and the game this script started are watched and stopped, by their process ids.
#   scripts/idle-cpu.sh [LEVEL] [SECONDS] [WxH]   (needs Xvfb; uses build/release, or $QUILLO_GAME)
set -euo pipefail
cd "$(dirname "$0")/.."
level=${1:-8}
seconds=${2:-10}
size=${3:-540x960}
game=${QUILLO_GAME:-build/release/app/quillo/quillo}  # another build to compare with
[ -x "$game" ] || { echo "build the release preset first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }
data=$(mktemp -d)
xvfb=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$data"
}
trap cleanup EXIT
# Xvfb picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1200x2000x24 -nolisten tcp 3>"$data/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$data/display" ] && break; sleep 0.1; done
[ -s "$data/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$data/display")" "$game" --level "$level" --size "$size" --data-dir "$data/game" \
    >"$data/game.log" 2>&1 &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || { echo "the game did not start:" >&2; cat "$data/game.log" >&2; exit 1; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks "$pid")
sleep "$seconds"
after=$(ticks "$pid")
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle CPU: %.2f%% of one core over %d s\n", 100 * t / hz / s, s }'
