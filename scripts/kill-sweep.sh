#!/usr/bin/env bash
# Kills the game at random moments over whole play-throughs and checks the save store after every
# run: plays the fixed levels in order with --autoplay on one data folder (a fresh folder per
# play-through, so first starts are hit too), sends SIGKILL after a random delay, and reads the store
# with quillo-data. A quarter of the kills fall in the first 60 ms of a start. Counts stores found unhealthy (unreadable, set aside, or a game that could not use
# them) and reported wins lost (a level whose win was printed, missing later, or a star total that is
# not the sum of the level stars). Not part of the tests: it takes minutes.
# Then FIRST more kills land in the first 60 ms of the very first start of a new folder, each followed
# by a start that must win level 1 on a healthy store.
#   scripts/kill-sweep.sh [KILLS] [SEED] [FIRST]   (default 1000 kills, 200 first-start kills; uses
#   build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
seed=${2:-1}
first=${3:-200}
game=build/release/app/quillo/quillo
tool=build/release/app/quillo-data/quillo-data
for program in "$game" "$tool"; do
    [ -x "$program" ] || { echo "build the release preset first" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_VIDEODRIVER=dummy python3 - "$game" "$tool" "$work" "$kills" "$seed" "$first" <<'PY'
import json, os, random, shutil, signal, subprocess, sys, time

game, tool, work = sys.argv[1], sys.argv[2], sys.argv[3]
target, seed, first_target = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
levels = 8
rng = random.Random(seed)
out_path = os.path.join(work, "out")
bad_words = ("in memory only", "is damaged", "cannot be written", "cannot be read")


def run_level(data, level, delay):
    """Runs one autoplay of level; kills it after delay seconds unless it ended. Returns (killed, rc, output)."""
    with open(out_path, "wb") as out:
        p = subprocess.Popen([game, "--level", str(level), "--autoplay", "--data-dir", data],
                             stdout=out, stderr=subprocess.STDOUT)
        try:
            p.wait(timeout=delay)
            killed = False
        except subprocess.TimeoutExpired:
            p.send_signal(signal.SIGKILL)
            p.wait()
            killed = True
    with open(out_path, "rb") as f:
        return killed, p.returncode, f.read().decode("utf-8", "replace")


def read_store(data):
    """The store as quillo-data reads it: (state, entries) with state ok, absent or unhealthy."""
    r = subprocess.run([tool, "dump", "--data-dir", data], capture_output=True, text=True)
    if r.returncode != 0:
        return ("absent" if "no preference store" in r.stderr else "unhealthy: " + r.stderr.strip()), {}
    return "ok", {k: v["value"] for k, v in json.loads(r.stdout).items()}


# How long a level takes when nothing kills it, so the kills spread over the whole run.
probe = os.path.join(work, "probe")
start = time.monotonic()
killed, rc, _ = run_level(probe, 1, 60)
duration = time.monotonic() - start
if killed or rc != 0:
    sys.exit("the probe run of level 1 failed")

stats = dict(kills=0, runs=0, wins=0, playthroughs=0, unhealthy=0, lost=0, first_start_kills=0)
problems = []
while stats["kills"] < target:
    stats["playthroughs"] += 1
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    reported = set()
    for level in range(1, levels + 1):
        while stats["kills"] < target:
            first_start = not os.path.exists(os.path.join(data, "prefs.sqlite3"))
            # A quarter of the kills land in the first 60 ms, where a start creates or opens the store.
            delay = rng.uniform(0, 0.06) if rng.random() < 0.25 else rng.uniform(0, duration * 1.2)
            killed, rc, output = run_level(data, level, delay)
            stats["runs"] += 1
            if killed:
                stats["kills"] += 1
                stats["first_start_kills"] += first_start
            if f"autoplay: level {level} won" in output:
                reported.add(level)
            if any(w in output for w in bad_words):
                stats["unhealthy"] += 1
                problems.append(f"run {stats['runs']}: the game reported: " +
                                next(l for l in output.splitlines() if any(w in l for w in bad_words)))
            state, entries = read_store(data)
            if state.startswith("unhealthy"):
                stats["unhealthy"] += 1
                problems.append(f"run {stats['runs']}: {state}")
            stars = json.loads(entries.get("User.levelStars") or "{}") if state == "ok" else {}
            max_lv = entries.get("User.maxLv", 1)
            total = entries.get("User.starNumber", 0)
            lost = [l for l in reported if stars.get(str(l)) != 3 or max_lv <= l]
            if lost or total != sum(stars.values()):
                stats["lost"] += 1
                problems.append(f"run {stats['runs']}: reported {sorted(reported)}, stored maxLv {max_lv}, "
                                f"starNumber {total}, levelStars {stars}")
            if not killed:
                if rc != 0:
                    problems.append(f"run {stats['runs']}: level {level} ended with {rc} without a kill")
                else:
                    stats["wins"] += 1
                break
        if stats["kills"] >= target:
            break

# Kills in the first moments of a first start, each followed by a start that must find a usable store.
first_kills = first_unhealthy = journals = empty_files = 0
for n in range(first_target):
    data = os.path.join(work, "first")
    shutil.rmtree(data, ignore_errors=True)
    killed, _, _ = run_level(data, 1, rng.uniform(0, 0.06))
    first_kills += killed
    store = os.path.join(data, "prefs.sqlite3")
    journals += os.path.exists(store + "-journal")
    empty_files += os.path.exists(store) and os.path.getsize(store) == 0
    killed, rc, output = run_level(data, 1, 60)
    state, entries = read_store(data)
    healthy = (rc == 0 and not any(w in output for w in bad_words) and state == "ok"
               and json.loads(entries.get("User.levelStars") or "{}").get("1") == 3)
    if not healthy:
        first_unhealthy += 1
        problems.append(f"first start {n}: rc {rc}, store {state}: " + output.strip().splitlines()[0])
stats["unhealthy"] += first_unhealthy

print(f"first starts: {first_kills} SIGKILLs in the first 60 ms ({journals} left a rollback journal, "
      f"{empty_files} an empty store file), {first_unhealthy} left a store the next start could not use")
print(f"level run {duration:.2f} s; {stats['playthroughs']} play-throughs, {stats['runs']} runs, "
      f"{stats['wins']} completed wins, {stats['kills']} SIGKILLs ({stats['first_start_kills']} in a first start)")
print(f"stores unhealthy: {stats['unhealthy']}; reported wins lost: {stats['lost']}")
for p in problems[:20]:
    print("  " + p)
sys.exit(0 if stats["unhealthy"] == 0 and stats["lost"] == 0 and not problems else 1)
PY
