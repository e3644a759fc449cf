#!/usr/bin/env python3
"""Cold starts of the game on an empty data folder, offscreen and in a virtual X display.

Each run starts the game with --frames 0 (it exits once start-up has settled: loading, the main screen,
and the new player's way into level 1) and reads the game's "start-up:" log lines. Prints, per display,
the median (and the range) over the runs of:
  - process start -> the first loading frame drawn (wall clock, from just before the launch);
  - process start -> the main screen ready for input;
  - the longest frame of work during loading, and during the switch into the game screen.

  scripts/startup-bench.py [--runs 9] [--cpu N] [--game build/release/app/quillo/quillo]
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"start-up: (the first loading frame|the main screen ready|the level in play) at (\d+) ms "
                  r"\(([0-9.]+) s in\), (\d+) frames, the longest ([0-9.]+) ms of work \(frame (\d+)\)")


def one_run(game, cpu, env):
    data = tempfile.mkdtemp(prefix="quillo-start-")
    try:
        command = [game, "--frames", "0", "--data-dir", data]
        if cpu is not None and shutil.which("taskset"):
            command = ["taskset", "-c", str(cpu)] + command
        launched = time.time() * 1000.0
        out = subprocess.run(command, env=env, capture_output=True, text=True, timeout=60)
        if out.returncode != 0:
            raise RuntimeError("the game exited %d: %s" % (out.returncode, out.stderr[-400:]))
        marks = {m.group(1): m for m in LINE.finditer(out.stdout)}
        for key in ("the first loading frame", "the main screen ready", "the level in play"):
            if key not in marks:
                raise RuntimeError("no line for %s in:\n%s" % (key, out.stdout[-2000:]))
        return {
            "first frame s": (int(marks["the first loading frame"].group(2)) - launched) / 1000.0,
            "main screen s": (int(marks["the main screen ready"].group(2)) - launched) / 1000.0,
            "longest loading frame ms": float(marks["the main screen ready"].group(5)),
            "longest frame into the level ms": float(marks["the level in play"].group(5)),
            "which loading frame": int(marks["the main screen ready"].group(6)),
            "which frame into the level": int(marks["the level in play"].group(6)),
        }
    finally:
        shutil.rmtree(data, ignore_errors=True)


def report(name, runs):
    print(name)
    for key in runs[0]:
        values = [r[key] for r in runs]
        print("  %-34s median %8.3f   min %8.3f   max %8.3f" % (key, statistics.median(values), min(values),
                                                             max(values)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--cpu", type=int, default=None, help="pin each run to this CPU")
    parser.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "release", "app",
                                                       "quillo", "quillo"))
    args = parser.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit("build the release preset first (no %s)" % args.game)

    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env["SDL_VIDEODRIVER"] = "offscreen"
    report("offscreen", [one_run(args.game, args.cpu, env) for _ in range(args.runs)])

    if not shutil.which("Xvfb"):
        print("xvfb: Xvfb is not installed")
        return
    # One virtual display for every run, so its own start is not counted.
    display = ":%d" % (90 + os.getpid() % 100)
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1200x2000x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        env = dict(os.environ)
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = display
        env["ASAN_OPTIONS"] = "detect_leaks=0"
        report("xvfb", [one_run(args.game, args.cpu, env) for _ in range(args.runs)])
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
