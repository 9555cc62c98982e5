#!/usr/bin/env python3
"""Writes the road unlock table (assets/Settings/RoadGeneratorSettings.json):
one row per level for the first 50 levels, the finale of each level, the
length budget, the level at which each segment joins the pool, the boss
strength and the start the boss is measured against, and the rule of the
endless levels after them.

Edit the tables below, then:
  tools/road_table/road_table.py --write   rewrite the settings asset
  tools/road_table/road_table.py --check   exit 1 when the asset differs
  tools/road_table/road_table.py --solve [--levels N] [--rolls R] [--tool PATH]
      ask the road solver (the road_forecast tool of a build) about N levels
      (300) of R rolled roads (6) each, print a table of them and exit 1
      when a level breaks the rules below
  tools/road_table/road_table.py           print the table
"""
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

ASSET = pathlib.Path(__file__).resolve().parents[2] / "assets" / "Settings" / "RoadGeneratorSettings.json"

# The first level (1-based) at which each segment may appear; a segment
# listed again later is in the pool twice from then on (rolled more often).
TIERS = {
    1: ["Segment_Gates_AddOrMultiply", "Segment_Gates_AddOrSubtract", "Segment_Gate_Single", "Segment_Coins_Line", "Segment_Spikes_Gap"],
 2: ["Segment_Bolts", "Segment_Coins_Arc"],
 3: ["Segment_Gates_TwoRows", "Segment_Holes", "Segment_BendRight_Gates"],
 4: ["Segment_Gates_LesserEvil", "Segment_GatesThenBarricade_10"],
 6: ["Segment_Gates_Three", "Segment_Spikes_Zigzag", "Segment_BendLeft_Coins"],
 8: ["Segment_ButtonSpikes", "Segment_Gates_Spikes"],
 11: ["Segment_Gates_Gamble", "Segment_Gates_BigChoice", "Segment_MovingBarriers", "Segment_GatesThenBarricade_25", "Segment_BendLeft", "Segment_BendRight",
      "Segment_Gates_AddOrMultiply", "Segment_Gates_TwoRows", "Segment_Gates_Three"],
 16: ["Segment_Gates_ThreeWay", "Segment_Gates_LesserEvilBig", "Segment_Gates_BigChoice", "Segment_Gates_AddOrMultiply"],
 21: ["Segment_Hazards_Gauntlet", "Segment_GatesThenBarricade_50", "Segment_Gates_BigChoice", "Segment_Gates_Gamble", "Segment_Gate_Single"],
 26: ["Segment_Gates_Gamble", "Segment_Gates_ThreeWay", "Segment_Gates_TwoRows"],
 30: ["Segment_Straight", "Segment_Gates_BigChoice", "Segment_Gates_LesserEvilBig"],
 36: ["Segment_GatesThenBarricade_100", "Segment_Holes_Middle"],
}

# The length budget in road units (80 m each) for level L.
def budget(L):
    return 3 if L <= 2 else 4 if L <= 6 else 5

# The boss of a boss level: stronger bosses as the levels go on.
def boss(L):
    for limit, name in [(4, "Segment_End_Boss_10"), (8, "Segment_End_Boss_15"), (12, "Segment_End_Boss"), (16, "Segment_End_Boss_30"),
                        (20, "Segment_End_Boss_40"), (26, "Segment_End_Boss_60"), (30, "Segment_End_Boss_80"),
                        (36, "Segment_End_Boss_100"), (42, "Segment_End_Boss_120"), (999, "Segment_End_Boss_150")]:
        if L <= limit: return name

# A boss's hit points: this percentage of the crowd the road's best choices
# leave, hazards paid (the game measures every road it builds), from the
# table's start (behind a good player's). Gentle while a player learns; from
# level 11 the bosses rise to well over half of the best line. Half the
# levels end at the walls, which a player who reaches them always breaks, so
# a boss has to be a real fight for a player who makes mistakes: the best
# line arrives with about twice the crowd of one who takes the worse gate a
# third of the time, and a boss between the two costs the careless player
# about every other boss and the careful one hardly any. The endless rule
# adds a point every 40 levels.
def boss_strength(L):
    if L < 3: return 0
    if L <= 10: return 24 + (L - 3) // 3   # 24 .. 26
    if L <= 20: return 40
    if L <= 30: return 44
    if L <= 40: return 56
    return 58

# The start the boss is measured against: 3 members and +2 an upgrade, bought
# about every other level (the automatic player's pace, a little behind it).
def start_units(L):
    return 3 + (4 * (L - 1)) // 5

# The levels past the table: walls and bosses keep taking turns, the road
# grows a unit every 60 levels (up to 6: a level stays within a minute), the bosses a percent every 40 (up
# to 62), the start by one every third level (the multipliers of a longer
# road do the rest), and the pool gains a segment every 10.
ENDLESS = {"fromLvl": 50, "bossSegment": "Segment_End_Boss", "wallsSegment": "Segment_End_Walls",
           "budgetEvery": 60, "maxBudget": 6, "strengthEvery": 40, "maxStrength": 62, "startUnitsEvery": 3,
           "poolEvery": 10,
           "poolSegments": ["Segment_Gates_BigChoice", "Segment_Gates_ThreeWay", "Segment_Gates_Gamble",
                            "Segment_GatesThenBarricade_50", "Segment_Gates_LesserEvilBig", "Segment_Gates_TwoRows"]}

# Walls on the first two levels and every even one, a boss on the odd ones.
def end(L):
    if L <= 2: return "Segment_End_Walls"
    return "Segment_End_Walls" if L % 2 == 0 else boss(L)

def table():
    rows = []
    # Row k serves level k+1 (k completed levels); its threshold opens the next row.
    for L in range(1, 51):
        row = {"lvlThreshold": L, "maxSegments": budget(L), "endSegment": end(L), "segments": TIERS.get(L, [])}
        if boss_strength(L) and end(L) != "Segment_End_Walls":
            row.update({"bossStrength": boss_strength(L), "startUnits": start_units(L), "minBossHp": 10})
        rows.append(row)
    rows[-1]["lvlThreshold"] = 9999
    # The last row serves the endless levels: its boss figures are their base.
    rows[-1].update({"bossStrength": boss_strength(50), "startUnits": start_units(50), "minBossHp": 10})
    return {"settings": {"IsUsingSegments": True}, "lvlsCollection": rows,
            "roadsCollection": ["Road_Finished_FirstSteps", "Road_Finished_Weave", "Road_Finished_Roadblock"],
            "endless": ENDLESS}


def text(settings):
    lines = ['{', '  "settings": {"IsUsingSegments": true},', '  "lvlsCollection": [']
    rows = settings["lvlsCollection"]
    for i, r in enumerate(rows):
        lines.append('    ' + json.dumps(r) + (',' if i + 1 < len(rows) else ''))
    lines += ['  ],', '  "roadsCollection": ' + json.dumps(settings["roadsCollection"]) + ',',
              '  "endless": ' + json.dumps(settings["endless"]), '}']
    return "\n".join(lines) + "\n"


# What the solver must find from level 5 on, on every road it rolls: the
# best choices beat the boss with a margin, random ones do not (their mean
# stays below the boss and they reach it at most a third of the time).
FIRST_CHECKED = 5
MARGIN = 0.1
RANDOM_WINS_AT_MOST = 1.0 / 3.0


def find_tool(given):
    if given:
        return given
    root = ASSET.parents[2]
    for build in ("release", "debug", "sanitize"):
        candidate = root / "build" / build / "tools" / "road_table" / "road_forecast"
        if candidate.exists():
            return str(candidate)
    return None


def solve(levels, rolls, tool):
    """The forecast of the table as written now (not the asset), checked."""
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        f.write(text(table()))
        path = f.name
    try:
        out = subprocess.run([tool, "--assets", str(ASSET.parents[1]), "--settings", path, "--levels", str(levels),
                              "--rolls", str(rolls)], check=True, capture_output=True, text=True).stdout
    finally:
        os.unlink(path)
    forecast = json.loads(out)
    problems = []
    print(f"crowd cap {forecast['crowdCap']}; {rolls} rolls a level")
    print("level finale budget start strength | best min/median | random mean | boss min/median | random wins max")
    for lvl in forecast["levels"]:
        L, r = lvl["level"], lvl["rolls"]
        best = [x["best"] for x in r]
        line = (f"{L:5d} {'boss ' if lvl['boss'] else 'walls'} {lvl['budget']:6d} {lvl['startUnits']:5d} "
                f"{lvl['bossStrength']:8d} | {min(best):4d} {statistics.median(best):6.0f} | "
                f"{statistics.mean(x['randomMean'] for x in r):6.1f}")
        if lvl["boss"]:
            hp = [x["bossHp"] for x in r]
            wins = max(x["randomWins"] for x in r)
            line += f" | {min(hp):4d} {statistics.median(hp):5.0f} | {wins:.2f}"
            if L >= FIRST_CHECKED:
                for x in r:
                    if x["best"] < x["bossHp"] * (1 + MARGIN):
                        problems.append(f"level {L}: the best choices leave {x['best']} against a boss of {x['bossHp']} ({x['plan']})")
                    if x["randomMean"] >= x["bossHp"] or x["randomWins"] > RANDOM_WINS_AT_MOST:
                        problems.append(f"level {L}: random choices beat a boss of {x['bossHp']} "
                                        f"{100 * x['randomWins']:.0f} % of the time ({x['plan']})")
        expected_boss = L >= 3 and L % 2 == 1
        if lvl["boss"] != expected_boss:
            problems.append(f"level {L}: a {'boss' if lvl['boss'] else 'wall'} finale where the other was due")
        print(line)
    for p in problems:
        print("road_table: " + p, file=sys.stderr)
    return 1 if problems else 0


def main(argv):
    if argv[1:2] == ["--solve"]:
        args = argv[2:]
        opts = {"--levels": "300", "--rolls": "6", "--tool": ""}
        while args:
            if args[0] not in opts or len(args) < 2:
                print("usage: road_table.py --solve [--levels N] [--rolls R] [--tool PATH]", file=sys.stderr)
                return 2
            opts[args[0]] = args[1]
            args = args[2:]
        tool = find_tool(opts["--tool"])
        if not tool:
            print("road_table: no road_forecast tool: build the game first (scripts/build Release)", file=sys.stderr)
            return 2
        return solve(int(opts["--levels"]), int(opts["--rolls"]), tool)
    written = text(table())
    if argv[1:] == ["--write"]:
        ASSET.write_text(written)
        print(f"road_table: wrote {ASSET}")
        return 0
    if argv[1:] == ["--check"]:
        if ASSET.read_text() != written:
            print(f"road_table: {ASSET} differs from tools/road_table/road_table.py (run it with --write)", file=sys.stderr)
            return 1
        return 0
    if argv[1:]:
        print("usage: road_table.py [--write|--check]", file=sys.stderr)
        return 2
    sys.stdout.write(written)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
