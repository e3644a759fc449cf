#!/usr/bin/env python3
"""Builds the game's level content from assets/LevelPlan.json with quillo-level generate.

    python3 scripts/levels.py [--tool build/release/app/quillo-level/quillo-level] [--search]

The plan lists the chapters (the shipped levels they take over, then the generated ones with their
mechanic, difficulty and seed, and for a mixed board the mechanics it mixes) and the generated endless
configurations by pool. Each generated level is made again from its seed and written to
Config/LevelShaper/Generated and Solutions/Generated; the tables cfgLevelData, cfgLevelFixed,
cfgGuildShow and cfgLevelLoopStage are rewritten from the plan. cfgLevelReward keeps its rows for the
levels the plan gives no reward to; a chapter's "rewards" (offsets from its first level, negative for
levels before it) and every level that needs props beyond its budget (it gives back as many on its
first clear) get rows of their own.
With --search, a slot whose seed is missing, fails or repeats an earlier board tries the following
seeds, and the plan is written back with the seeds found. The game itself never reads the plan.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
PLAN = os.path.join(ASSETS, "LevelPlan.json")
TIMEOUT = 15  # seconds per seed while searching
SEARCHING = False


def generate(tool, slot, work):
    out = os.path.join(work, "out")
    shutil.rmtree(out, ignore_errors=True)
    args = [tool, "generate", "--mechanic", slot["mechanic"], "--difficulty", str(slot["difficulty"]),
            "--seed", str(slot["seed"]), "--out", out, ASSETS]
    if slot.get("first"):
        args.append("--first")
    if slot.get("mix"):
        args += ["--mix", slot["mix"]]
    try:
        run = subprocess.run(args, capture_output=True, text=True, timeout=TIMEOUT if SEARCHING else None)
    except subprocess.TimeoutExpired:
        return None  # a seed that takes this long is passed over while searching
    if run.returncode != 0:
        return None
    files = {}
    for name in ("map", "config", "solution", "tutorial"):
        with open(os.path.join(out, name + ".json")) as f:
            files[name] = f.read()
    return files


PLAN_IN_USE = None
DEFAULT_GOLD = "10,30"  # the reward table's first row: what a level without a row of its own gets


def save_plan():
    """Writes the seeds found so far back into the plan, so that a long search keeps its progress."""
    with open(PLAN, "w") as f:
        json.dump(PLAN_IN_USE, f, indent=1)
        f.write("\n")


def shape_of(slot):
    mechanic = slot["mechanic"] + ("-" + slot["mix"].replace(",", "-") if slot.get("mix") else "")
    return "Generated/%s-%d-%d" % (mechanic, slot["difficulty"], slot["seed"])


def make(tool, slot, search, seen, work):
    """Generates one slot; with search, moves its seed on until a new board comes out."""
    for _ in range(200 if search else 1):
        files = generate(tool, slot, work)
        if files and files["map"] not in seen:
            seen.add(files["map"])
            if search:
                save_plan()
            return files
        if not search:
            break
        slot["seed"] += 1
    sys.exit("levels.py: no level for %s" % json.dumps(slot))


def guide_first(actions, slide):
    """Reorders a solution so that it begins with the tutorial's prop gesture, as a player guided by it
    plays: the prop tool and its slide first, then the ordinary pieces led on into the prop piece. The
    pieces laid end up the same; validate replays the result."""
    at = next((i for i, a in enumerate(actions) if a.get("mode") == "UsingProp"), None)
    if at is None or at == 0 or at + 1 >= len(actions):
        sys.exit("levels.py: a prop tutorial level's solution lays no prop after ordinary pieces")
    ordinary, prop = actions[at - 1].get("drag"), actions[at + 1].get("drag")
    if not ordinary or not prop or prop[1:] != slide or ordinary[-1] != prop[0]:
        sys.exit("levels.py: the prop tutorial's slide %s is not the solution's prop drag" % slide)
    return ([{"mode": "UsingProp"}, {"drag": slide}, {"mode": "Laying"}] + actions[:at - 1]
            + [{"drag": ordinary + [slide[0]]}] + actions[at + 2:])


def install(slot, files, prop_slide=None):
    shape = shape_of(slot)
    config = json.loads(files["config"])
    map_path = os.path.join(ASSETS, "Config/LevelShaper", shape + ".json")
    os.makedirs(os.path.dirname(map_path), exist_ok=True)
    with open(map_path, "w") as f:
        f.write(files["map"])
    solution = json.loads(files["solution"])
    if prop_slide:
        solution["actions"] = guide_first(solution["actions"], prop_slide)
    lines = ["{"]
    lines.append('  "note": "Generated: %s, difficulty %d, seed %d; the fewest pieces that win.",'
                 % (slot["mechanic"], slot["difficulty"], slot["seed"]))
    lines.append('  "shape": "%s",' % shape)
    lines.append('  "railNum": %d,' % config["RailNum"])
    lines.append('  "starRating": %s,' % json.dumps(config["StarRating"]).replace(",", ", "))
    if solution.get("propTracks"):
        lines.append('  "propTracks": %d,' % solution["propTracks"])
    lines.append('  "piecesUsed": %d,' % solution["piecesUsed"])
    lines.append('  "actions": [')
    actions = [json.dumps(a, separators=(", ", ": ")) for a in solution["actions"]]
    lines.append(",\n".join("    " + a for a in actions))
    lines.append("  ]")
    lines.append("}")
    sol_path = os.path.join(ASSETS, "Solutions", shape + ".json")
    os.makedirs(os.path.dirname(sol_path), exist_ok=True)
    with open(sol_path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return shape, config, json.loads(files["tutorial"]), solution.get("propTracks", 0)


def row_text(row):
    return json.dumps(row, separators=(", ", ": "))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", default=os.path.join(ROOT, "build/release/app/quillo-level/quillo-level"))
    parser.add_argument("--search", action="store_true")
    args = parser.parse_args()
    global SEARCHING
    SEARCHING = args.search
    global PLAN_IN_USE
    with open(PLAN) as f:
        plan = json.load(f)
    PLAN_IN_USE = plan
    with open(os.path.join(ASSETS, "Json/cfgLevelData.json")) as f:
        shipped = {row["Id"]: row for row in json.load(f)}
    with open(os.path.join(ASSETS, "Json/cfgLevelReward.json")) as f:
        reward_rows = json.load(f)
    global DEFAULT_GOLD
    DEFAULT_GOLD = reward_rows[0]["GoldReward"] if reward_rows else "10,30"

    work = tempfile.mkdtemp(prefix="quillo-levels-")
    shutil.rmtree(os.path.join(ASSETS, "Config/LevelShaper/Generated"), ignore_errors=True)
    shutil.rmtree(os.path.join(ASSETS, "Solutions/Generated"), ignore_errors=True)
    seen = set()
    data = [row for row in shipped.values() if row["Id"] in plan["keepIds"]]
    fixed, guides = [], []
    rewards = {}  # level number -> the reward row's GoldReward and PropReward
    level = 0
    next_fixed = plan["firstFixedId"]
    for chapter in plan["chapters"]:
        first_level = level + 1
        entries = [("shipped", s) for s in chapter["shipped"]] + [("slot", s) for s in chapter["generated"]]
        entries += [("shipped", s) for s in chapter.get("shippedLast", [])]
        # A tutorial that leads with the prop tool makes its level's solution lead with it too.
        prop_slides = {g["offset"]: [[int(v) for v in cell.split(",")] for cell in g["MapSlide"].split("|")]
                       for g in chapter.get("guides", []) if g.get("PropTap") and g.get("MapSlide")}
        for index, (kind, entry) in enumerate(entries):
            level += 1
            if kind == "shipped":
                config_id = entry
            else:
                files = make(args.tool, entry, args.search, seen, work)
                shape, config, tutorial, props = install(entry, files, prop_slides.get(index))
                if props:
                    rewards[level] = {"GoldReward": DEFAULT_GOLD, "PropReward": "3:%d" % props}
                config_id = next_fixed
                next_fixed += 1
                data.append({"Id": config_id, "Pools": 0, "LevelShape": shape, "DecorativeModel": [],
                             "RailNum": config["RailNum"], "StarRating": config["StarRating"]})
            fixed.append({"LevelNum": level, "LevelId": config_id, "LevelChapterId": chapter["id"],
                          "UnlockStars": 0, "ResourcesId": (chapter["id"] - 1) % 4 + 1})
        # The chapter's last level is its hard level behind a star gate.
        if chapter["id"] > 1:
            fixed[-1]["UnlockStars"] = int(plan["gateShare"] * 3 * (level - 1))
        for guide in chapter.get("guides", []):
            guide = dict(guide)
            guide["LevelNum"] = first_level + guide.pop("offset")
            guides.append(guide)
        for reward in chapter.get("rewards", []):
            reward = dict(reward)
            rewards[first_level + reward.pop("offset")] = reward
    next_endless = plan["firstEndlessId"]
    for pool in plan["endless"]:
        for slot in pool["generated"]:
            files = make(args.tool, slot, args.search, seen, work)
            shape, config, _, _ = install(slot, files)
            data.append({"Id": next_endless, "Pools": pool["pool"], "LevelShape": shape, "DecorativeModel": [],
                         "RailNum": config["RailNum"], "StarRating": config["StarRating"]})
            next_endless += 1
    data.sort(key=lambda row: row["Id"])

    def write(name, rows):
        with open(os.path.join(ASSETS, "Json", name), "w") as f:
            f.write("[\n" + ",\n".join("  " + row_text(r) for r in rows) + "\n]\n")

    write("cfgLevelData.json", data)
    write("cfgLevelFixed.json", fixed)
    guide_keys = ["LevelNum", "GetGuideStatus", "PropTap", "PropType", "MapSlide", "MapTap"]
    write("cfgGuildShow.json", [{k: g[k] for k in guide_keys} for g in guides])
    # Loop stages start at absolute level numbers: after the last fixed level.
    stages = [{"Id": s["Id"], "LoopOrder": s["LoopOrder"], "PoolIds": s["PoolIds"],
               "StartLevel": len(fixed) + s["endlessLevel"], "UnlockStars": s["UnlockStars"]}
              for s in plan["loopStages"]]
    write("cfgLevelLoopStage.json", stages)
    # Level rewards: the hand-set rows the plan does not touch, then the plan's, by level.
    kept = [r for r in reward_rows if r["LevelId"] not in rewards]
    next_id = max([r["Id"] for r in kept] + [0]) + 1
    for number in sorted(rewards):
        kept.append({"Id": next_id, "LevelId": number, "GoldReward": rewards[number]["GoldReward"],
                     "PropReward": rewards[number]["PropReward"]})
        next_id += 1
    write("cfgLevelReward.json", kept)
    if args.search:
        save_plan()
    shutil.rmtree(work, ignore_errors=True)
    print("levels.py: %d fixed levels in %d chapters, %d configurations" % (len(fixed), len(plan["chapters"]),
                                                                            len(data)))


if __name__ == "__main__":
    main()
