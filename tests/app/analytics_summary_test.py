#!/usr/bin/env python3
"""scripts/analytics-summary: what it makes of a hand-written file, its
errors for a missing or damaged one, and its summary of a real automatic run
checked against that run's own report and the interstitial cadence.

Usage: analytics_summary_test.py PATH_TO_SWARMWAY [unittest arguments]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import cli_support
from cli_support import ROOT, short_road_assets


BINARY = None
SUMMARY = os.path.join(ROOT, "scripts", "analytics-summary")
DEFAULT_PERIOD_S = 120.0  # the shipped remote value of the interstitial interval
LEVEL_ENDS = ("level_passed", "level_failed")


def summary(*args):
    return subprocess.run([sys.executable, SUMMARY, *args], cwd=ROOT, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=60)


def summary_json(*args):
    result = summary("--json", *args)
    if result.returncode != 0:
        raise AssertionError(result.stderr)
    return json.loads(result.stdout)


def write_lines(path, lines):
    with open(path, "w") as f:
        for line in lines:
            f.write((line if isinstance(line, str) else json.dumps(line)) + "\n")


def event(t, name, /, **parameters):
    return {"time": t, "event": name, "parameters": parameters}


def prop(t, name, value):
    return {"time": t, "property": name, "value": value}


def impression(t, name, has_video, network):
    return event(t, name, scenarios=1, has_video=has_video, internet_available="True", network=network)


class SummaryOfAFileTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="swarmway-analytics-")
        self.addCleanup(shutil.rmtree, self.temp, True)

    def path(self, name):
        return os.path.join(self.temp, name)

    def test_counts_the_funnel_the_ads_the_properties_and_the_revenue(self):
        write_lines(self.path("analytics.jsonl"), [
            event(1.0, "level_start", level=1, **{"from": "login_game", "is_restart": "False",
                                                   "watch_ads_get_more_unit": "False"}),
            event(9.0, "level_failed", level=1, place="fail", time_spent=8.0, percent_completed=0.4),
            impression(9.0, "interstitial_ads_impression", "False", "none"),
            event(9.5, "reset_level", level=1),
            event(10.0, "level_start", level=1, **{"from": "restart"}),
            event(12.0, "level_failed", level=1, place="refresh_level_button", time_spent=2.0,
                  percent_completed=0.1),
            event(13.0, "level_start", level=1, **{"from": "refresh_level_button"}),
            event(20.0, "level_passed", level=1, time_spent=7.0),
            impression(20.0, "interstitial_ads_impression", "True", "LocalNet Green"),
            prop(20.5, "total_money", "40"),
            event(21.0, "level_start", level=2, **{"from": "next_level"}),
            event(30.0, "level_failed", level=2),  # the reduced form: no place
            impression(31.0, "watch_reward_ads", "True", "LocalNet Red"),
            prop(31.0, "last_scenarios", "2"),
            impression(32.0, "watch_reward_ads", "False", "none"),
            prop(33.0, "total_money", "90"),
            event(34.0, "button_click", name="play", screen_name="start"),
            "",  # a blank line is no record
        ])
        write_lines(self.path("attribution.jsonl"), [
            {"time": 1.0, "event": "abc123"},
            {"time": 20.0, "adRevenue": {"source": "applovin_max_sdk", "revenue": 0.01, "currency": "USD",
                                         "network": "LocalNet Green", "adUnit": "u1", "placement": ""}},
            {"time": 31.0, "adRevenue": {"source": "applovin_max_sdk", "revenue": 0.0025, "currency": "USD",
                                         "network": "LocalNet Red", "adUnit": "u2", "placement": ""}},
            {"time": 32.0, "adRevenue": {"source": "applovin_max_sdk", "revenue": 0.005, "currency": "USD",
                                         "network": "LocalNet Green", "adUnit": "u1", "placement": ""}},
        ])
        s = summary_json(self.path("analytics.jsonl"), "--attribution", self.path("attribution.jsonl"))
        self.assertEqual((s["events"], s["properties"]), (14, 3))
        self.assertEqual((s["first_time"], s["last_time"]), (1.0, 34.0))
        self.assertEqual(s["event_counts"]["level_start"], 4)
        self.assertEqual(list(s["event_counts"])[0], "level_start", "the most frequent first")
        self.assertEqual(s["levels"], [
            {"level": 1, "started": 3, "won": 1, "failed": {"fail": 1, "refresh_level_button": 1}, "reset": 1},
            {"level": 2, "started": 1, "won": 0, "failed": {"(no place)": 1}, "reset": 0},
        ])
        self.assertEqual(s["levels_total"], {"started": 4, "won": 1, "failed": 3, "reset": 1})
        self.assertEqual(s["interstitials"], {"requested": 2, "shown": 1, "not_ready": 1,
                                              "shown_by_network": {"LocalNet Green": 1}})
        self.assertEqual(s["rewarded"], {"watched": 1, "unavailable": 1, "watched_by_network": {"LocalNet Red": 1}})
        self.assertEqual(s["user_properties"], {"last_scenarios": "2", "total_money": "90"})
        a = s["attribution"]
        self.assertEqual(a["paid_impressions"], 3)
        self.assertAlmostEqual(a["total"]["USD"], 0.0175)
        self.assertEqual(a["by_network"]["LocalNet Green"]["impressions"], 2)
        self.assertAlmostEqual(a["by_network"]["LocalNet Green"]["revenue"]["USD"], 0.015)
        self.assertEqual(a["milestones"], {"abc123": 1})

        text = summary(self.path("analytics.jsonl"), "--attribution", self.path("attribution.jsonl"))
        self.assertEqual(text.returncode, 0, text.stderr)
        for fragment in ("level 1", "(fail: 1, refresh_level_button: 1)", "interstitials requested  2",
                         "shown 1, none ready 1", "rewarded ads watched     1  (unavailable 1)",
                         "0.0175 USD", "total_money = 90"):
            self.assertIn(fragment, text.stdout)

    def test_an_empty_file_is_an_empty_summary(self):
        write_lines(self.path("analytics.jsonl"), [])
        s = summary_json(self.path("analytics.jsonl"))
        self.assertEqual((s["events"], s["levels"], s["attribution"]), (0, [], None))
        self.assertEqual(s["interstitials"]["requested"], 0)
        self.assertEqual(summary(self.path("analytics.jsonl")).returncode, 0)

    def test_torn_lines_are_skipped_and_counted(self):
        good = json.dumps(event(1.0, "level_start", level=1))
        # Cut at the end, and cut with the next line run into it (as a full
        # disk left them before lines were written whole).
        write_lines(self.path("analytics.jsonl"),
                    [good, '{"time": 2.0, "event": "lev', good + good[:9], good, '{"time": 3.0, "ev'])
        s = summary_json(self.path("analytics.jsonl"))
        self.assertEqual(s["events"], 2)
        self.assertEqual(s["torn_lines"], [2, 3, 5])
        text = summary(self.path("analytics.jsonl"))
        self.assertEqual(text.returncode, 0, text.stderr)
        self.assertIn("3 torn lines skipped (line 2, 3, 5)", text.stdout)

    def test_a_missing_or_damaged_file_is_one_line_naming_the_file_and_line(self):
        good = json.dumps(event(1.0, "level_start", level=1))
        cases = [
            ("a missing file", None, "analytics.jsonl: no such file"),
            ("a line that is no JSON", [good, good, 'time 3.0 event level_start'], "analytics.jsonl:3: not a JSON line"),
            ("a line that is no object", [good, "[1, 2]"], "analytics.jsonl:2: not a JSON object"),
            ("neither event nor property", [good, '{"time": 2.0, "x": 1}'], "analytics.jsonl:2: neither"),
            ("no time", ['{"event": "level_start", "parameters": {}}'], "analytics.jsonl:1: no \"time\""),
            ("parameters not an object", ['{"time": 1, "event": "a", "parameters": [1]}'], "analytics.jsonl:1:"),
            ("a property without a text value", ['{"time": 1, "property": "total_money", "value": 5}'],
             "analytics.jsonl:1: a user property"),
        ]
        for name, lines, fragment in cases:
            with self.subTest(name):
                path = self.path("analytics.jsonl")
                if os.path.exists(path):
                    os.remove(path)
                if lines is not None:
                    write_lines(path, lines)
                for args in ([path], ["--json", path]):
                    result = summary(*args)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertEqual(result.stdout, "")
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    self.assertIn(fragment, result.stderr)

        with open(self.path("bytes.jsonl"), "wb") as f:
            f.write(good.encode() + b"\n\xff\xfe\n")
        result = summary(self.path("bytes.jsonl"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("bytes.jsonl:2: not UTF-8", result.stderr)

        write_lines(self.path("analytics.jsonl"), [good])
        write_lines(self.path("attribution.jsonl"), ['{"time": 1.0, "adRevenue": {"revenue": "lots"}}'])
        result = summary(self.path("analytics.jsonl"), "--attribution", self.path("attribution.jsonl"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("attribution.jsonl:1: the ad revenue has no amount", result.stderr)
        result = summary(self.path("analytics.jsonl"), "--attribution", self.path("nowhere.jsonl"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("nowhere.jsonl: no such file", result.stderr)
        self.assertEqual(summary().returncode, 2, "no file named")


def read_jsonl(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


class SummaryOfARunTest(unittest.TestCase):
    """A real run on the short road: the summary agrees with the report."""

    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="swarmway-analytics-run-")
        self.addCleanup(shutil.rmtree, self.temp, True)

    def play(self, levels, seed, remote_period=None):
        data = os.path.join(self.temp, f"data-{seed}-{remote_period}")
        if remote_period is not None:
            os.makedirs(os.path.join(data, "OutsideServices"))
            with open(os.path.join(data, "OutsideServices", "remote_config.json"), "w") as f:
                json.dump({"show_interstitial_ads_interval_seconds": remote_period}, f)
        report_path = os.path.join(self.temp, f"report-{seed}-{remote_period}.json")
        result = subprocess.run([BINARY, "--headless", "--autoplay", "--levels", str(levels), "--seed", str(seed),
                                 "--data-dir", data, "--report", report_path], cwd=ROOT,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr[-3000:])
        with open(report_path) as f:
            report = json.load(f)
        outside = os.path.join(data, "OutsideServices")
        analytics = os.path.join(outside, "analytics.jsonl")
        s = summary_json(analytics, "--attribution", os.path.join(outside, "attribution.jsonl"))
        return report, s, read_jsonl(analytics)

    def assertMatchesReport(self, report, s, levels):
        won, lost = report["levelsWon"], report["levelsLost"]
        self.assertEqual(won + lost, levels)
        totals = s["levels_total"]
        self.assertEqual(totals["started"], won + lost, "one start per level played")
        self.assertEqual(totals["won"], won)
        self.assertEqual(totals["failed"], lost)
        for row in s["levels"]:
            self.assertIsNotNone(row["level"], "every level event carries its level")
            self.assertEqual(set(row["failed"]), {"fail"} if row["failed"] else set(), "the player never restarts")
        self.assertEqual(s["event_counts"].get("level_passed", 0), won)

    def level_end_requests(self, lines):
        """Each level end's time with the interstitial impressions it caused."""
        ends = [[line["time"], []] for line in lines if line.get("event") in LEVEL_ENDS]
        for line in lines:
            if line.get("event") != "interstitial_ads_impression":
                continue
            # An ad found ready shows in the frames right after the level end; none ready is said at once.
            owners = [end for end in ends if 0.0 <= line["time"] - end[0] < 0.5]
            self.assertEqual(len(owners), 1, f"an impression at {line['time']} s belongs to one level end")
            owners[0][1].append(line["parameters"]["has_video"])
        return ends

    def test_ten_levels_summarise_as_reported_with_interstitials_at_the_cadence(self):
        report, s, lines = self.play(10, 3)
        self.assertMatchesReport(report, s, 10)
        ends = self.level_end_requests(lines)
        self.assertEqual(len(ends), 10)
        # The first level end asks for an ad; once one was shown, the next
        # request waits until the period has passed since it.
        shown_at = None
        expected_requests = 0
        gaps = []
        for t, impressions in ends:
            due = shown_at is None or t - shown_at >= DEFAULT_PERIOD_S
            if due:
                expected_requests += 1
                self.assertEqual(len(impressions), 1, f"one request at the level end at {t} s")
                if impressions[0] == "True":
                    if shown_at is not None:
                        gaps.append(t - shown_at)
                    shown_at = t
            else:
                self.assertEqual(impressions, [], f"no interstitial {t - shown_at:.1f} s after the last shown")
        self.assertEqual(s["interstitials"]["requested"], expected_requests)
        self.assertEqual(s["interstitials"]["shown"] + s["interstitials"]["not_ready"], expected_requests)
        self.assertGreaterEqual(s["interstitials"]["shown"], 1, "an ad was ready at some level end")
        self.assertLess(expected_requests, 10, "the run is long enough for the period to hold some back")
        self.assertTrue(gaps, "and long enough for a second ad once the period has passed")
        # Every shown ad was paid: its revenue reached the attribution file.
        self.assertGreaterEqual(s["attribution"]["paid_impressions"], s["interstitials"]["shown"])
        self.assertEqual(sum(s["attribution"]["milestones"].values()), 2 * 10, "a milestone per start and per end")

    def test_a_remote_period_of_zero_asks_for_an_interstitial_at_every_level_end(self):
        report, s, lines = self.play(4, 8, remote_period=0)
        self.assertMatchesReport(report, s, 4)
        ends = self.level_end_requests(lines)
        self.assertEqual([len(impressions) for _, impressions in ends], [1, 1, 1, 1])
        self.assertEqual(s["interstitials"]["requested"], 4)


    def test_level_reports_carry_each_levels_own_play_time_and_progress(self):
        # A won level of gates, then a boss the crowd is far too small for.
        assets = short_road_assets('[{"lvlThreshold": 1, "maxSegments": 1, "segments": ["Segment_Gates_AddOrMultiply"]}, '
                                   '{"lvlThreshold": 9999, "maxSegments": 1, "endSegment": "Segment_End_Boss", '
                                   '"segments": ["Segment_Gates_AddOrSubtract"]}]')
        self.addCleanup(shutil.rmtree, assets, True)
        data, report_path = os.path.join(self.temp, "data"), os.path.join(self.temp, "report.json")
        result = subprocess.run([BINARY, "--headless", "--autoplay", "--levels", "2", "--seed", "5", "--ads", "none",
                                 "--data-dir", data, "--report", report_path], cwd=ROOT, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=120,
                                env=dict(os.environ, SWARMWAY_ASSETS_DIR=assets))
        self.assertEqual(result.returncode, 0, result.stderr[-3000:])
        with open(report_path) as f:
            levels = json.load(f)["levels"]
        self.assertEqual([l["result"] for l in levels], ["won", "lost"])
        ends = [l for l in read_jsonl(os.path.join(data, "OutsideServices", "analytics.jsonl"))
                if l.get("event") in LEVEL_ENDS]
        self.assertEqual([e["event"] for e in ends], ["level_passed", "level_failed"])
        for level, end in zip(levels, ends):
            with self.subTest(end["event"]):
                params = end["parameters"]
                expected = (["level", "place", "time_spent", "percent_completed"] if level["result"] == "lost"
                            else ["level", "time_spent"])
                self.assertEqual(list(params), expected, "the catalogue's parameters in its order")
                self.assertEqual(params["level"], level["level"])
                # Seconds of this level's play, as the automatic player timed it (a frame apart).
                self.assertAlmostEqual(params["time_spent"], level["playSeconds"], delta=0.1)
        failed = ends[1]["parameters"]
        self.assertEqual(failed["place"], "fail")
        # Lost at the boss at the road's end: most of the way, as a fraction.
        self.assertGreater(failed["percent_completed"], 0.5)
        self.assertLessEqual(failed["percent_completed"], 1.0)

    def test_a_folder_that_takes_no_records_costs_one_line_per_file_and_the_game_plays_on(self):
        data = os.path.join(self.temp, "data")
        os.makedirs(data)
        with open(os.path.join(data, "OutsideServices"), "w") as f:
            f.write("in the way")
        report_path = os.path.join(self.temp, "report.json")
        result = subprocess.run([BINARY, "--headless", "--autoplay", "--levels", "2", "--seed", "3", "--data-dir", data,
                                 "--report", report_path], cwd=ROOT, stdin=subprocess.DEVNULL, capture_output=True,
                                text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr[-3000:])
        errors = [line for line in result.stderr.splitlines() if line.startswith("error: ")]
        self.assertEqual(sorted(e.split(": Not a directory")[0] for e in errors), [
            f"error: [SDK] Cannot write to {os.path.join(data, 'OutsideServices', name)}"
            for name in ("analytics.jsonl", "attribution.jsonl")])
        with open(report_path) as f:
            report = json.load(f)
        self.assertEqual(report["levelsWon"] + report["levelsLost"], 2)
        self.assertEqual(report["errors"], 2)


if __name__ == "__main__":
    BINARY = cli_support.binary_from_argv(__doc__)
    cli_support.main_on_short_road()
