#!/usr/bin/env python3
"""The automatic player as a tool: its report keeps the books of every level
it played (the coins, the level number, the saved progress afterwards), the
same seed plays the same run, and in a window it plays with the keys alone.
The window keeps the size the player gave it.

Usage: swarmway_autoplay_test.py PATH_TO_SWARMWAY [unittest arguments]
"""

import functools
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from xvfb_display import Xvfb

import cli_support
from cli_support import ROOT, short_road_assets, report_field


# A run here may take up to 240 s.
run = functools.partial(cli_support.run, timeout=240)

BINARY = None


class AutoplayReportTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="swarmway-autoplay-")

    def tearDown(self):
        shutil.rmtree(self.temp, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.temp, *parts)

    def autoplay(self, name, *args):
        """A headless automatic run on a fresh data folder; its report and stdout."""
        report = self.path(name + ".json")
        result = run("--headless", "--autoplay", *args, "--data-dir", self.path(name), "--report", report)
        self.assertEqual(result.returncode, 0, result.stderr[-3000:])
        with open(report) as f:
            return json.load(f), result.stdout

    def assertBooksBalance(self, report):
        """Every coin of the wallet is accounted for, level by level and in total."""
        levels = report["levels"]
        initial = report["autoplay"]["initialCoins"]
        self.assertGreaterEqual(initial, 0)
        self.assertEqual(levels[0]["coinsBefore"], initial)
        for i, level in enumerate(levels):
            with self.subTest(level=i):
                self.assertEqual(level["coinsAfter"] - level["coinsBefore"],
                                 level["pickups"] + level["rewards"] - level["purchases"], level)
                for field in ("pickups", "rewards", "purchases"):
                    self.assertGreaterEqual(level[field], 0, field)
                self.assertEqual(level["purchases"] > 0, level["upgrades"] > 0, level)
                if i + 1 < len(levels):
                    self.assertEqual(level["coinsAfter"], levels[i + 1]["coinsBefore"], "cycles follow each other")
        self.assertEqual(levels[-1]["coinsAfter"], report["coins"])
        totals = report["totals"]
        self.assertEqual(report["coins"], initial + totals["pickups"] + totals["rewards"] - totals["purchases"])
        self.assertEqual(totals["upgradesBought"], sum(level["upgrades"] for level in levels))

    def assertLevelsAdvanceOnWinsOnly(self, report):
        levels = report["levels"]
        for level, following in zip(levels, levels[1:]):
            self.assertEqual(following["level"], level["level"] + (1 if level["result"] == "won" else 0),
                             (level, following))
        last = levels[-1]
        self.assertEqual(report["level"], last["level"] + (1 if last["result"] == "won" else 0))
        wins = sum(1 for level in levels if level["result"] == "won")
        self.assertEqual(report["completedLevels"], wins, "a fresh wallet holds a record per won level")
        self.assertEqual(report["totals"]["wins"], wins)
        self.assertEqual(report["levelsWon"], wins)
        self.assertEqual(report["levelsLost"], len(levels) - wins)

    def assertLevelRecordsSayWhatHappened(self, report):
        for level in report["levels"]:
            with self.subTest(level=level["level"]):
                self.assertIn(level["result"], ("won", "lost"))
                self.assertEqual(level["failSource"] != "", level["result"] == "lost", level)
                if level["result"] == "won":
                    self.assertGreater(level["crowd"], 0)
                else:
                    self.assertNotEqual(level["failSource"], "unknown", level)
                self.assertGreater(level["playSeconds"], 0.0)
                self.assertTrue(level["segments"], "the road's segments")
                self.assertIn(level["finale"], ("walls", "boss", "finish"))
                if level["finale"] == "boss":
                    self.assertIn(level["boss"], ("won", "lost", "not_reached"))
                    self.assertEqual(level["boss"] == "won", level["result"] == "won")
                if level["finale"] == "walls" and level["result"] == "won":
                    self.assertGreater(level["walls"], 0)

    def test_five_levels_keep_their_books_and_the_saved_wallet_matches(self):
        # Coins to spend from the start: the upgrades are bought between levels.
        args = ("--levels", "5", "--seed", "3", "--cheat", "AddCoinsCheat=300")
        report, stdout = self.autoplay("first", *args)
        self.assertEqual(report["totals"]["played"], 5)
        self.assertEqual(len(report["levels"]), 5)
        self.assertEqual(report["autoplay"]["strategy"], "greedy")
        self.assertGreaterEqual(report["totals"]["upgradesBought"], 1, "300 coins buy an upgrade")
        self.assertBooksBalance(report)
        self.assertLevelsAdvanceOnWinsOnly(report)
        self.assertLevelRecordsSayWhatHappened(report)

        # The progress saved at the quit is the report's wallet: the next start loads it.
        again = run("--headless", "--frames", "300", "--scene", "game", "--data-dir", self.path("first"))
        self.assertEqual(again.returncode, 0, again.stderr[-3000:])
        self.assertEqual(report_field(again.stdout, "coins"), str(report["coins"]))
        self.assertEqual(report_field(again.stdout, "level"), str(report["level"]))
        self.assertEqual(report_field(again.stdout, "completed"), str(report["completedLevels"]))

        # The same seed on a fresh folder plays the same run, to the last coin.
        twin, twin_stdout = self.autoplay("twin", *args)
        self.assertEqual(twin, report)
        self.assertEqual(twin_stdout, stdout)

    def test_each_strategy_plays_its_levels_and_keeps_its_books(self):
        for strategy in ("greedy", "choose", "random", "idle", "weave"):
            with self.subTest(strategy):
                report, _ = self.autoplay(strategy, strategy, "--levels", "2", "--seed", "9")
                self.assertEqual(report["autoplay"]["strategy"], "greedy" if strategy == "choose" else strategy)
                self.assertEqual(report["totals"]["played"], 2)
                self.assertBooksBalance(report)
                self.assertLevelsAdvanceOnWinsOnly(report)
                if strategy == "idle":
                    # Never a drag: the only presses are the popups' buttons.
                    taps = report["autoplay"]["pointerPresses"]
                    self.assertLessEqual(taps, sum(p["count"] for p in report["popUps"]) + report["totals"]["upgradesBought"])

    def test_greedy_takes_the_gates_that_idle_runs_past(self):
        # A road of good gates only (add or multiply): steering into them can only grow the crowd.
        assets = short_road_assets()
        self.addCleanup(shutil.rmtree, assets, True)
        env = dict(os.environ, SWARMWAY_ASSETS_DIR=assets)
        crowds = {}
        for strategy in ("greedy", "idle"):
            report_path = self.path(strategy + ".json")
            result = run("--headless", "--autoplay", strategy, "--levels", "1", "--seed", "4",
                         "--data-dir", self.path(strategy), "--report", report_path, env=env)
            self.assertEqual(result.returncode, 0, result.stderr[-3000:])
            with open(report_path) as f:
                level = json.load(f)["levels"][0]
            self.assertEqual(level["segments"][0], "Segment_Gates_AddOrMultiply")
            self.assertEqual(level["result"], "won")
            crowds[strategy] = level["crowd"]
        self.assertGreater(crowds["greedy"], crowds["idle"], crowds)

    def test_the_random_finger_follows_the_seed(self):
        a, _ = self.autoplay("a", "random", "--levels", "2", "--seed", "21")
        b, _ = self.autoplay("b", "random", "--levels", "2", "--seed", "21")
        self.assertEqual(a, b)
        self.assertEqual(a["seed"], 21)

    def test_the_keys_only_player_headless_presses_no_pointer(self):
        # Three levels: between them the special-skin popup, the win screen
        # and the start screen are all passed with Enter.
        report, _ = self.autoplay("keys", "--autoplay-input", "keys", "--levels", "3", "--seed", "1")
        self.assertEqual(report["autoplay"]["input"], "keys")
        self.assertEqual(report["autoplay"]["pointerPresses"], 0)
        self.assertGreater(report["autoplay"]["keyPresses"], 0)
        self.assertEqual(report["totals"]["played"], 3)
        self.assertEqual(report["totals"]["wins"], 3, [lvl["failSource"] for lvl in report["levels"]])

    def test_bad_autoplay_flags_are_one_line_and_exit_2(self):
        cases = [
            ("unknown strategy", ["--autoplay=sideways"], "unknown autoplay strategy"),
            ("unknown input", ["--autoplay", "--autoplay-input", "mouse"], "--autoplay-input must be"),
            ("input without autoplay", ["--autoplay-input", "keys"], "only works with --autoplay"),
        ]
        for name, args, fragment in cases:
            with self.subTest(name):
                result = run("--headless", "--frames", "5", "--data-dir", self.path("data"), *args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn(fragment, result.stderr)


@unittest.skipUnless(shutil.which("Xvfb"), "needs Xvfb for a window")
class WindowedTest(unittest.TestCase):
    """Windows run on the wall clock: these levels are short roads."""

    @classmethod
    def setUpClass(cls):
        cls.assets = short_road_assets()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.assets, ignore_errors=True)

    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="swarmway-window-")
        self.display = Xvfb()
        self.display.env["SWARMWAY_ASSETS_DIR"] = self.assets

    def tearDown(self):
        self.display.close()
        shutil.rmtree(self.temp, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.temp, *parts)

    def test_a_keys_only_run_in_a_window_wins_a_level(self):
        report_path = self.path("report.json")
        result = run("--autoplay", "greedy", "--autoplay-input", "keys", "--levels", "1", "--seed", "1",
                     "--data-dir", self.path("data"), "--report", report_path, env=self.display.env, timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr[-3000:])
        self.assertNotIn("no display available", result.stderr, "the game opened no window")
        with open(report_path) as f:
            report = json.load(f)
        self.assertEqual(report["autoplay"]["input"], "keys")
        self.assertEqual([level["result"] for level in report["levels"]], ["won"])
        self.assertEqual(report["autoplay"]["pointerPresses"], 0, "the pointer was never used")
        self.assertGreater(report["autoplay"]["keyPresses"], 2, "Enter for PLAY and steering keys")
        self.assertEqual(report["completedLevels"], 1)

    @unittest.skipUnless(shutil.which("xdotool"), "needs xdotool to resize the window")
    def test_a_start_after_a_resized_window_opens_at_that_size(self):
        data = self.path("data")
        proc = subprocess.Popen([BINARY, "--data-dir", data], cwd=ROOT, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=self.display.env)
        try:
            window = self.find_window(proc)
            subprocess.run(["xdotool", "windowsize", window, "420", "740"], env=self.display.env, check=True)
            deadline = time.monotonic() + 20
            while time.monotonic() < deadline and self.geometry(window) != (420, 740):
                time.sleep(0.2)
            self.assertEqual(self.geometry(window), (420, 740), "the display took the new size")
            time.sleep(1.0)  # a few frames: the game sees the size change
            proc.send_signal(signal.SIGHUP)
            _, err = proc.communicate(timeout=60)
            self.assertEqual(proc.returncode, 0, err[-3000:])
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.communicate()
        report_path = self.path("second.json")
        second = run("--frames", "30", "--data-dir", data, "--report", report_path, env=self.display.env)
        self.assertEqual(second.returncode, 0, second.stderr[-3000:])
        with open(report_path) as f:
            screen = json.load(f)["screen"]
        self.assertEqual((screen["width"], screen["height"]), (420, 740))

    def find_window(self, proc):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            self.assertIsNone(proc.poll(), "the game ended before its window showed")
            found = subprocess.run(["xdotool", "search", "--pid", str(proc.pid)], env=self.display.env,
                                   capture_output=True, text=True)
            for window in found.stdout.split():
                if self.geometry(window):
                    return window
            time.sleep(0.2)
        raise AssertionError("no window of the game's")

    def geometry(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=self.display.env,
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        if "WIDTH" not in values:
            return None
        return int(values["WIDTH"]), int(values["HEIGHT"])


if __name__ == "__main__":
    BINARY = cli_support.binary_from_argv(__doc__)
    unittest.main(verbosity=2)
