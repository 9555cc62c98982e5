#!/usr/bin/env python3
"""Writes the road unlock table (assets/Settings/RoadGeneratorSettings.json):
one row per level for the first 50 levels, the finale of each level, the
length budget, and the level at which each segment joins the pool.

Edit the tables below, then:
  tools/road_table/road_table.py --write   rewrite the settings asset
  tools/road_table/road_table.py --check   exit 1 when the asset differs
  tools/road_table/road_table.py           print the table
"""
import json
import pathlib
import sys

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

# Walls on the first two levels and every even one, a boss on the odd ones.
def end(L):
    if L <= 2: return "Segment_End_Walls"
    return "Segment_End_Walls" if L % 2 == 0 else boss(L)

def table():
    rows = []
    # Row k serves level k+1 (k completed levels); its threshold opens the next row.
    for L in range(1, 51):
        rows.append({"lvlThreshold": L, "maxSegments": budget(L), "endSegment": end(L), "segments": TIERS.get(L, [])})
    rows[-1]["lvlThreshold"] = 9999
    return {"settings": {"IsUsingSegments": True}, "lvlsCollection": rows,
            "roadsCollection": ["Road_Finished_FirstSteps", "Road_Finished_Weave", "Road_Finished_Roadblock"]}


def text(settings):
    lines = ['{', '  "settings": {"IsUsingSegments": true},', '  "lvlsCollection": [']
    rows = settings["lvlsCollection"]
    for i, r in enumerate(rows):
        lines.append('    ' + json.dumps(r) + (',' if i + 1 < len(rows) else ''))
    lines += ['  ],', '  "roadsCollection": ' + json.dumps(settings["roadsCollection"]), '}']
    return "\n".join(lines) + "\n"


def main(argv):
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
