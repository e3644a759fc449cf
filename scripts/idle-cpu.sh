#!/usr/bin/env bash
# Measures the CPU the game uses while nothing moves: starts it on a level in a virtual X display,
# lets it settle, then reads its CPU time over a quiet stretch. Prints the share of one core.
#   scripts/idle-cpu.sh [LEVEL] [SECONDS]   (needs xvfb-run; uses build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
level=${1:-8}
seconds=${2:-10}
game=build/release/app/quillo/quillo
[ -x "$game" ] || { echo "build the release preset first" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1200x2000x24" "$game" --level "$level" --data-dir "$data" &
runner=$!
sleep 3
pid=$(pgrep -n -f "$game --level $level" || true)
[ -n "$pid" ] || { echo "the game did not start" >&2; exit 1; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks "$pid")
sleep "$seconds"
after=$(ticks "$pid")
kill "$pid" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle CPU: %.2f%% of one core over %d s\n", 100 * t / hz / s, s }'
