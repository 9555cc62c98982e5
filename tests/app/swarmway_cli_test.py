#!/usr/bin/env python3
"""The swarmway executable as a user meets it: its exit codes, its one-line
errors, the files it makes, the signals that end it and the seed it prints.

Usage: swarmway_cli_test.py PATH_TO_SWARMWAY [unittest arguments]
"""

import fcntl
import functools
import os
import re
import select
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


# A run here may take up to 120 s.
run = functools.partial(cli_support.run, timeout=120)

BINARY = None


def gl_env():
    """For runs that draw with the off-screen GL driver: under LeakSanitizer the
    driver's threads keep allocations to the end and its tracer can fall over
    on them at exit, as with the window's libraries."""
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return env


def start(*args):
    return subprocess.Popen([BINARY, *args], cwd=ROOT, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)


def wait_for_line(proc, prefix, timeout=60):
    """The game's log up to the first line starting with `prefix`; kills the game if it never comes."""
    seen = []
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([proc.stderr], [], [], 0.5)
        if not ready:
            continue
        line = proc.stderr.readline()
        if not line:
            break
        seen.append(line)
        if line.startswith(prefix):
            return "".join(seen)
    proc.kill()
    proc.communicate()
    raise AssertionError(f"no line starting with {prefix!r}:\n" + "".join(seen[-20:]))


def error_lines(stderr):
    return [line for line in stderr.splitlines() if line.startswith("error: ")]


class CliTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="swarmway-cli-")

    def tearDown(self):
        shutil.rmtree(self.temp, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.temp, *parts)

    def assertOneLineExit2(self, result, fragment):
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertIn(fragment, result.stderr)
        self.assertEqual(result.stdout, "", "no report: the game never started")

    def test_a_data_folder_that_cannot_be_made_or_used_is_one_line_and_exit_2(self):
        with open(self.path("a-file"), "w") as f:
            f.write("not a folder")
        cases = [
            ("a file named as the folder", self.path("a-file"), "cannot be made"),
            ("a file in the way of a parent", self.path("a-file", "data"), "cannot be made"),
        ]
        os.makedirs(self.path("pipe-lock"))
        os.mkfifo(self.path("pipe-lock", "swarmway.lock"))
        cases.append(("a lock file that is no file", self.path("pipe-lock"), "cannot be used"))
        for name, folder, fragment in cases:
            with self.subTest(name):
                self.assertOneLineExit2(run("--headless", "--frames", "5", "--data-dir", folder), fragment)

    def test_a_second_game_on_the_same_folder_says_so_and_exits_2(self):
        data = self.path("data")
        os.makedirs(data)
        with open(os.path.join(data, "swarmway.lock"), "w") as held:
            fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
            held.write(f"{os.getpid()}\n")
            held.flush()
            result = run("--headless", "--frames", "5", "--data-dir", data)
            self.assertOneLineExit2(result, "is in use by another swarmway")
            self.assertIn(f"process {os.getpid()}", result.stderr)
        self.assertEqual(run("--headless", "--frames", "100", "--data-dir", data).returncode, 0, "free once released")

    def test_report_data_dir_and_screenshot_make_missing_folders(self):
        report = self.path("r", "e", "report.json")
        shot = self.path("s", "h", "o", "t.png")
        data = self.path("d", "a", "t", "a")
        result = run("--headless", "--autoplay", "--levels", "1", "--data-dir", data, "--report", report,
                     "--screenshot", shot, env=gl_env())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.isdir(os.path.join(data, "GameSave")))
        self.assertTrue(os.path.isfile(report))
        with open(shot, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

        with open(self.path("blocker"), "w") as f:
            f.write("x")
        for flag in ("--report", "--screenshot"):
            with self.subTest(flag):
                self.assertOneLineExit2(run("--headless", "--frames", "5", "--data-dir", data, flag,
                                            self.path("blocker", "out")), flag)

    def test_outputs_go_to_regular_files_only(self):
        # A pipe, a link or a folder at the output's name is refused before
        # the run and left as it is (a device likewise: the same check).
        data = self.path("data")
        pipe, link, folder = self.path("out.pipe"), self.path("out.link"), self.path("out.folder")
        os.mkfifo(pipe)
        target = self.path("target.txt")
        with open(target, "w") as f:
            f.write("kept")
        os.symlink(target, link)
        os.makedirs(folder)
        for flag in ("--report", "--screenshot", "--record"):
            for path, what in ((pipe, "a named pipe"), (link, "a symbolic link"), (folder, "a folder")):
                with self.subTest(flag=flag, what=what):
                    result = run("--headless", "--frames", "5", "--data-dir", data, flag, path, timeout=30)
                    self.assertOneLineExit2(result, f"{flag} {path}: it is {what}; only a regular file is written")
        self.assertTrue(os.path.islink(link))
        with open(target) as f:
            self.assertEqual(f.read(), "kept")
        import stat
        self.assertTrue(stat.S_ISFIFO(os.lstat(pipe).st_mode))

    def test_the_screenshot_is_of_the_last_frame_however_the_run_ends(self):
        cases = [
            ("frames", ["--frames", "120"]),
            ("levels", ["--autoplay", "--levels", "1"]),
            ("the autoplay default of one level", ["--autoplay"]),
        ]
        for name, args in cases:
            with self.subTest(name):
                shot = self.path(name.replace(" ", "-") + ".png")
                result = run("--headless", "--data-dir", self.path("data"), "--screenshot", shot, *args, env=gl_env())
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertGreater(os.path.getsize(shot), 1000)

    def test_each_quit_signal_saves_then_exits_as_a_player_quitting(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(sig.name):
                data = self.path("data-" + sig.name)
                proc = start("--headless", "--autoplay", "--levels", "1000", "--seed", "1", "--data-dir", data)
                # Two finished levels: progress that only a save keeps.
                seen = wait_for_line(proc, "[AUTOPLAY] level finished:")
                seen += wait_for_line(proc, "[AUTOPLAY] level finished:")
                proc.send_signal(sig)
                out, err = proc.communicate(timeout=60)
                err = seen + err
                self.assertEqual(proc.returncode, 0, err)
                self.assertIn(f"[APP] {sig.name} received: saving and quitting", err)
                tail = err[err.index("received: saving and quitting"):]
                self.assertIn("[SAVE] Successfully saved memento: PlayerManagerMemento", tail)
                self.assertEqual(report_field(out, "signal"), sig.name)
                self.assertGreaterEqual(int(report_field(out, "won")) + int(report_field(out, "lost")), 2)

                again = run("--headless", "--frames", "400", "--scene", "game", "--data-dir", data)
                self.assertEqual(again.returncode, 0, again.stderr)
                completed = int(report_field(out, "completed"))
                self.assertEqual(int(report_field(again.stdout, "completed")), completed)
                # A quit on the win screen leaves the win unclaimed: the next
                # start pays it and moves on, so the level follows the wins.
                self.assertEqual(int(report_field(again.stdout, "level")), completed + 1)
                coins, coins_again = int(report_field(out, "coins")), int(report_field(again.stdout, "coins"))
                if int(report_field(out, "level")) == completed + 1:
                    self.assertEqual(coins_again, coins)
                else:
                    self.assertGreaterEqual(coins_again, coins)
                    self.assertIn("was not claimed", again.stderr)

    @unittest.skipUnless(shutil.which("Xvfb"), "needs Xvfb for a window")
    def test_a_window_quits_on_sighup_with_its_save_and_its_last_frame(self):
        display = Xvfb()
        try:
            env = display.env
            data, shot = self.path("data"), self.path("shots", "window.png")
            proc = subprocess.Popen([BINARY, "--autoplay", "--data-dir", data, "--screenshot", shot], cwd=ROOT,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    text=True, env=env)
            seen = wait_for_line(proc, "Zaladowano scene GAME")  # saves are made in the game scene only
            self.assertNotIn("no display available", seen, "the game opened no window")
            proc.send_signal(signal.SIGHUP)
            _, err = proc.communicate(timeout=60)
            err = seen + err
            self.assertEqual(proc.returncode, 0, err)
            tail = err[err.index("[APP] SIGHUP received: saving and quitting"):]
            self.assertIn("[SAVE] Successfully saved memento: PlayerManagerMemento", tail)
            with open(shot, "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n", "the last frame, in a folder made for it")
        finally:
            display.close()

    def test_every_error_line_counts_in_the_report_the_quit_saves_included(self):
        data = self.path("data")
        proc = start("--headless", "--autoplay", "--levels", "1000", "--seed", "1", "--data-dir", data)
        seen = wait_for_line(proc, "Zaladowano scene GAME")  # the quit saves in the game scene only
        # The progress folder turns into a file: every save from now on fails.
        progress = os.path.join(data, "GameSave", "Progress")
        shutil.rmtree(progress)
        with open(progress, "w") as f:
            f.write("in the way")
        proc.send_signal(signal.SIGTERM)
        out, err = proc.communicate(timeout=60)
        err = seen + err
        errors = error_lines(err)
        self.assertGreaterEqual(len(errors), 1, err)
        self.assertIn("[SAVE] Failed", errors[-1], "the last error is the quit path's save")
        self.assertEqual(report_field(out, "errors"), str(len(errors)), err)

    def test_without_seed_each_launch_draws_one_and_prints_it(self):
        seeds = set()
        for _ in range(3):
            result = run("--headless", "--frames", "100", "--data-dir", self.path("data"))
            self.assertEqual(result.returncode, 0, result.stderr)
            seeds.add(report_field(result.stdout, "seed"))
        self.assertEqual(len(seeds), 3, seeds)
        given = run("--headless", "--frames", "100", "--seed", "12345", "--data-dir", self.path("data"))
        self.assertEqual(report_field(given.stdout, "seed"), "12345")

    def test_the_same_seed_replays_the_same_run(self):
        runs = [run("--headless", "--autoplay", "--levels", "2", "--seed", "77", "--data-dir", self.path(f"data{i}"))
                for i in range(2)]
        for r in runs:
            self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(runs[0].stdout, runs[1].stdout)

    def test_an_automatic_run_that_plays_no_level_fails(self):
        result = run("--headless", "--autoplay", "--levels", "3", "--frames", "30", "--data-dir", self.path("data"))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(report_field(result.stdout, "won"), "0")
        self.assertIn("ended with no level played", result.stderr)

    def test_report_summarises_popups_and_rounds_the_time(self):
        result = run("--headless", "--autoplay", "--levels", "4", "--seed", "5", "--data-dir", self.path("data"))
        self.assertEqual(result.returncode, 0, result.stderr)
        entries = re.search(r"popups=\[([^\]]*)\]", result.stdout).group(1).split()
        counts = {}
        for entry in entries:
            m = re.fullmatch(r"(\w+)(\((\w+)\))?(\*(\d+))?", entry)
            self.assertIsNotNone(m, entry)
            key = m.group(1) + (m.group(2) or "")
            self.assertNotIn(key, counts, "one entry per popup and source")
            counts[key] = int(m.group(5) or 1)
            self.assertNotEqual(m.group(5), "1", "a single request shows no count")
        won, lost = int(report_field(result.stdout, "won")), int(report_field(result.stdout, "lost"))
        self.assertEqual(won + lost, 4)
        self.assertEqual(counts.get("StartUIPopUp(login_game)"), 1)
        # A won level asks for the special-skin popup (while one is left to
        # earn) or the win popup; the special-skin popup hands over to the win
        # popup, which the last level may not have reached when the run ends.
        special, win = counts.get("SpecialSkinProgressPopUp", 0), counts.get("WinUIPopUp", 0)
        self.assertLessEqual(special, won, entries)
        self.assertIn(win, (won - 1, won) if special else (won,), entries)
        self.assertEqual(counts.get("LosePopUp(fail)", 0), lost, entries)
        self.assertRegex(report_field(result.stdout, "game_seconds"), r"^\d+\.\d\d$")

    def test_without_a_display_one_line_says_so_and_the_level_is_played_to_its_end(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        for name, args in (("the demo", []), ("--autoplay", ["--autoplay"])):
            with self.subTest(name):
                result = run("--data-dir", self.path("data"), *args, env=env)
                self.assertEqual(result.returncode, 0, result.stderr)
                notices = [line for line in result.stderr.splitlines()
                           if "display" in line.lower() or line.startswith(("swarmway:", "warning:"))]
                self.assertEqual(len(notices), 1, notices)
                self.assertIn("no display available", notices[0])
                self.assertEqual(report_field(result.stdout, "won"), "1", result.stdout)

    def test_outside_text_with_a_newline_is_one_escaped_line(self):
        cases = [
            ("cheat name", ["--cheat", "Add\nCoins=3"], "Add\\x0aCoins"),
            ("cheat value", ["--cheat", "AddCoinsCheat=1\n2"], "1\\x0a2"),
            ("autoplay strategy", ["--autoplay=we\nave"], "we\\x0aave"),
            ("data folder", ["--data-dir", self.path("a-file\nx", "data")], "a-file\\x0ax"),
        ]
        with open(self.path("a-file\nx"), "w") as f:
            f.write("in the way")
        for name, args, shown in cases:
            with self.subTest(name):
                result = run("--headless", "--frames", "5", *args)
                self.assertOneLineExit2(result, shown)


if __name__ == "__main__":
    BINARY = cli_support.binary_from_argv(__doc__)
    cli_support.main_on_short_road()
