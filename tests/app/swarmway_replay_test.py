#!/usr/bin/env python3
"""Record and replay through the swarmway executable: a recorded run (the
automatic player steering by pointer drags and pressing the popups' buttons
through the pointer, a won level and a lost one) replays to the same states;
a changed input byte (its block's checksum made to match) fails --check at
the first checkpoint after it; a recording of another version, a damaged one
(a flipped byte anywhere names its block), one whose header is cut, a pipe
and a device are refused with one line; a recording cut inside its frames
replays up to its last whole block and fails --check; the player's data
folder is never touched by a replay; a run recorded in a window replays
headless, with no display and in a window.

Usage: swarmway_replay_test.py PATH_TO_SWARMWAY [unittest arguments]
"""

import functools
import json
import os
import zlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

import cli_support
from cli_support import ROOT


# A run here may take up to 600 s.
run = functools.partial(cli_support.run, timeout=600)

BINARY = None

# The recording format (engine/input/input_recording.h).
FIELDS = ["seconds", "pointer_flags", "pointer", "press_point", "scroll", "keys", "text", "actions", "screen",
          "paused"]
ACTIONS = 2


def varint(data, at):
    value, shift = 0, 0
    while True:
        b = data[at]
        at += 1
        value |= (b & 0x7F) << shift
        shift += 7
        if not b & 0x80:
            return value, at


def header_end(data):
    return 14 + struct.unpack_from("<I", data, 10)[0] + 4


def blocks(data):
    """(offset of the block, offset of its records, their length) for each whole block."""
    at, out = header_end(data), []
    while at + 8 <= len(data):
        size = struct.unpack_from("<I", data, at)[0]
        if at + 8 + size + 4 > len(data):
            break
        out.append((at, at + 8, size))
        at += 8 + size + 4
    return out


def reseal(data):
    """The recording with every block's checksum made to match its records again."""
    data = bytearray(data)
    for _, records, size in blocks(data):
        struct.pack_into("<I", data, records + size, zlib.crc32(bytes(data[records:records + size])))
    return bytes(data)


def parse(data):
    """Header entries, the frame records ({index, offset, fields: {name: (offset, value)}})
    and the checkpoints [(frame, hash, kind)]; offsets are the file's."""
    assert data[:8] == b"SWREPLAY"
    length = struct.unpack_from("<I", data, 10)[0]
    at, end = 14, 14 + length
    header = {}
    while at < end:
        n, at = varint(data, at)
        key = data[at:at + n].decode()
        at += n
        n, at = varint(data, at)
        header[key] = data[at:at + n]
        at += n
    frames, checkpoints = [], []
    state = {"pointer_flags": 0, "pointer": (0.0, 0.0)}
    for _, at, size in blocks(data):
        parse_records(data, at, at + size, frames, checkpoints, state)
    return header, frames, checkpoints


def parse_records(data, at, end, frames, checkpoints, state):
    while at < end:
        kind = data[at]
        record = {"index": len(frames) + 1, "offset": at, "fields": {}, "state": dict(state)}
        at += 1
        if kind == 0:
            frames.append(record)
            continue
        if kind == 2:
            frame, at = varint(data, at)
            h = struct.unpack_from("<Q", data, at)[0]
            checkpoints.append((frame, h, data[at + 8]))
            at += 9
            continue
        assert kind == 1, f"record kind {kind} at {at - 1}"
        mask, at = varint(data, at)
        for bit, name in enumerate(FIELDS):
            if not mask & (1 << bit):
                continue
            start = at
            if name == "seconds":
                value = struct.unpack_from("<d", data, at)[0]
                at += 8
            elif name in ("pointer_flags", "paused"):
                value = data[at]
                at += 1
            elif name in ("pointer", "press_point", "scroll"):
                value = struct.unpack_from("<ff", data, at)
                at += 8
            elif name == "keys":
                n, at = varint(data, at)
                value = data[at:at + 2 * n]
                at += 2 * n
            elif name == "text":
                n, at = varint(data, at)
                value = data[at:at + n]
                at += n
            elif name == "actions":
                value = data[at:at + ACTIONS]
                at += ACTIONS
            else:
                w, at = varint(data, at)
                h, at = varint(data, at)
                value = (w, h)
            record["fields"][name] = (start, value)
            if name in state:
                state[name] = value
        record["state"] = dict(state)
        frames.append(record)


def report_line(result):
    lines = [l for l in result.stdout.splitlines() if l.startswith("report: ")]
    return lines[-1] if lines else ""


def folder_state(folder):
    """Every file under `folder`: its bytes and its modification time."""
    state = {}
    for dirpath, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(dirpath, name)
            with open(path, "rb") as f:
                state[os.path.relpath(path, folder)] = (f.read(), os.stat(path).st_mtime_ns)
    return state


class ReplayTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="swarmway-replay-test-")
        cls.addClassCleanup(shutil.rmtree, cls.work, True)  # also when the set-up fails
        cls.data = os.path.join(cls.work, "data")
        cls.recording = os.path.join(cls.work, "run.swr")
        # The replays' own temporary folders go here, so the test sees them go.
        cls.tmp = os.path.join(cls.work, "tmp")
        os.makedirs(cls.tmp)
        cls.env = dict(os.environ, TMPDIR=cls.tmp)
        # Saves from an earlier session: the recorded run starts from them.
        first = run("--headless", "--frames", "400", "--data-dir", cls.data, "--cheat", "AddCoinsCheat=100",
                    env=cls.env)
        assert first.returncode == 0, first.stderr[-2000:]
        # No ads: the replay must take the mode from the recording, or its
        # interstitials would come in the way.
        cls.recorded = run("--headless", "--autoplay", "--levels", "2", "--seed", "5", "--ads", "none",
                           "--data-dir", cls.data,
                           "--record", cls.recording, "--report", os.path.join(cls.work, "recorded.json"),
                           env=cls.env)
        assert cls.recorded.returncode == 0, cls.recorded.stderr[-3000:]
        with open(os.path.join(cls.work, "recorded.json")) as f:
            cls.recorded_report = json.load(f)
        with open(cls.recording, "rb") as f:
            cls.bytes = f.read()
        cls.data_after_recording = folder_state(cls.data)

    def replay(self, path, *extra, env=None):
        report = os.path.join(self.work, "replayed.json")
        if os.path.exists(report):
            os.remove(report)
        result = run("--replay", path, "--report", report, *extra, env=env or self.env)
        replayed = None
        if os.path.exists(report):
            with open(report) as f:
                replayed = json.load(f)
        return result, replayed

    def write(self, name, data):
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def assertRefused(self, result, says):
        self.assertEqual(result.returncode, 2, result.stderr)
        lines = result.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertIn(says, lines[0])

    def test_the_recorded_run_won_and_lost_a_level_through_the_pointer(self):
        report = self.recorded_report
        self.assertEqual((report["levelsWon"], report["levelsLost"]), (1, 1), report_line(self.recorded))
        self.assertEqual(sorted(l["won"] for l in report["levelHashes"]), [False, True])
        self.assertGreaterEqual(report["autoplay"]["initialCoins"], 100, "the earlier session's coins are where the run starts")
        header, frames, checkpoints = parse(self.bytes)
        self.assertEqual(len(frames), report["frames"])
        self.assertIn("data/GameSave/Progress/PlayerManager.emberNest", header)
        self.assertEqual(header["seed"], b"5")
        presses = [f for f in frames if "pointer_flags" in f["fields"] and f["fields"]["pointer_flags"][1] & 2]
        drags = [f for f in frames if "pointer" in f["fields"] and f["state"]["pointer_flags"] & 1]
        self.assertGreater(len(presses), 2)  # PLAY, the win screen's button, the lose popup's
        self.assertGreater(len(drags), 100)
        self.assertEqual([c[0] for c in checkpoints if c[2] == 0], list(range(60, len(frames) + 1, 60)))

    def test_a_replay_reaches_the_recorded_states_and_leaves_the_saves_alone(self):
        result, replayed = self.replay(self.recording, "--check", "--headless")
        self.assertEqual(result.returncode, 0, result.stderr[-3000:])
        self.assertNotIn("differs", result.stderr)
        self.assertEqual(replayed["levelHashes"], self.recorded_report["levelHashes"])
        for key in ("frames", "coins", "level", "completedLevels", "popUps", "errors"):
            self.assertEqual(replayed[key], self.recorded_report[key], key)
        self.assertIn("level_hashes=[", report_line(result))
        self.assertEqual(folder_state(self.data), self.data_after_recording)
        self.assertEqual(os.listdir(self.tmp), [])  # its temporary data folder went with it

    def test_a_changed_input_byte_fails_the_check_at_the_first_checkpoint_after_it(self):
        _, frames, checkpoints = parse(self.bytes)
        # A frame of a drag after which the finger rests past the next
        # checkpoint, a few frames on (the crowd follows the finger a frame
        # late): its x moved by a good part of the screen shows there.
        moves = [f["index"] for f in frames if "pointer" in f["fields"] or "pointer_flags" in f["fields"]]
        resting = []
        for i, f in enumerate(frames):
            if "pointer" not in f["fields"] or not f["state"]["pointer_flags"] & 1:
                continue
            following = [m for m in moves if m > f["index"]]
            after = [c[0] for c in checkpoints if c[0] >= f["index"]]
            if after and after[0] >= f["index"] + 5 and (not following or after[0] < following[0]):
                resting.append(f)
        self.assertTrue(resting)
        frame = resting[len(resting) // 2]
        offset, (x, y) = frame["fields"]["pointer"]
        changed = bytearray(self.bytes)
        struct.pack_into("<f", changed, offset, x + (200.0 if x < 300 else -200.0))
        path = self.write("changed.swr", reseal(changed))
        expected = min(c[0] for c in checkpoints if c[0] >= frame["index"])
        result, _ = self.replay(path, "--check")
        self.assertEqual(result.returncode, 1, result.stderr[-2000:])
        self.assertRegex(result.stderr, rf"the replay differs from the recording at frame {expected}\b")
        # Without --check it plays on and says where it went its own way.
        result, _ = self.replay(path)
        self.assertEqual(result.returncode, 0, result.stderr[-2000:])
        self.assertRegex(result.stderr, rf"differs from the recording at frame {expected}\b")

    def test_a_recording_of_another_version_is_refused(self):
        assets = os.path.join(self.work, "other-assets")
        shutil.copytree(os.environ["SWARMWAY_ASSETS_DIR"], assets, dirs_exist_ok=True)
        settings = os.path.join(assets, "Settings", "BuildVersionSettings.json")
        with open(settings) as f:
            build = json.load(f)
        build["buildVersion"] = "01012099.1"
        with open(settings, "w") as f:
            json.dump(build, f)
        result, _ = self.replay(self.recording, env=dict(self.env, SWARMWAY_ASSETS_DIR=assets))
        self.assertRefused(result, "recorded by version")
        self.assertIn("01012099.1", result.stderr)

    def test_damaged_and_cut_headers_are_refused(self):
        end = header_end(self.bytes)
        damaged = bytearray(self.bytes)
        damaged[end // 2] ^= 0x20
        cases = [
            ("damaged", bytes(damaged), "damaged"),
            ("cut header", self.bytes[:end - 3], "header is incomplete"),
            ("only the magic", self.bytes[:8], "header is incomplete"),
            ("not a recording", b'{"frames": 1}', "not a swarmway recording"),
        ]
        for name, data, says in cases:
            with self.subTest(name):
                result, _ = self.replay(self.write(name.replace(" ", "_") + ".swr", data), "--check")
                self.assertRefused(result, says)
        result, _ = self.replay(os.path.join(self.work, "missing.swr"))
        self.assertRefused(result, "missing.swr")

    def test_a_flipped_byte_in_the_frames_is_refused_naming_its_block(self):
        whole = blocks(self.bytes)
        self.assertGreater(len(whole), 3)
        for n, (start, records, size) in [(1, whole[0]), (len(whole) // 2 + 1, whole[len(whole) // 2]),
                                          (len(whole), whole[-1])]:
            for at in (start + 1, records + size // 2, records + size + 2):
                with self.subTest(block=n, byte=at):
                    damaged = bytearray(self.bytes)
                    damaged[at] ^= 0x04
                    result, _ = self.replay(self.write("flipped.swr", bytes(damaged)))
                    self.assertRefused(result, f"damaged: block {n} at byte {start}")

    def test_a_pipe_a_device_and_a_huge_file_are_refused_at_once(self):
        pipe = os.path.join(self.work, "pipe.swr")
        if not os.path.exists(pipe):
            os.mkfifo(pipe)
        zero = os.path.join(self.work, "zero.swr")
        if not os.path.lexists(zero):
            os.symlink("/dev/zero", zero)
        for path in (pipe, zero, "/dev/zero"):
            with self.subTest(path):
                result = run("--replay", path, "--check", env=self.env, timeout=30)
                self.assertRefused(result, "not a regular file")

    def test_a_recording_cut_in_its_frames_replays_to_its_last_whole_block_and_fails_the_check(self):
        whole = blocks(self.bytes)
        start, records, size = whole[len(whole) // 2]
        _, frames, _ = parse(self.bytes)
        kept = sum(1 for f in frames if f["offset"] < start)
        # Inside a block: as a crash mid-write leaves it.
        data = self.bytes[:records + size // 2]
        result, replayed = self.replay(self.write("cut.swr", data))
        self.assertEqual(result.returncode, 0, result.stderr[-2000:])
        self.assertEqual(replayed["frames"], kept)
        self.assertIn("truncated", result.stderr)
        result, _ = self.replay(self.write("cut.swr", data), "--check")
        self.assertEqual(result.returncode, 1, result.stderr[-2000:])
        self.assertIn(f"the recording is truncated: it ends after frame {kept}", result.stderr)

    def test_a_windowed_run_replays_on_its_recorded_frame_times(self):
        # SDL's off-screen driver gives a window with a real clock where no display is.
        folder = os.path.join(self.work, "windowed")
        path = os.path.join(self.work, "windowed.swr")
        env = dict(self.env, SDL_VIDEODRIVER="offscreen")
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        recorded = run("--autoplay", "--levels", "1", "--seed", "9", "--ads", "none", "--data-dir", folder,
                       "--record", path, env=env)
        if "no display available" in recorded.stderr:
            self.skipTest("no window here: " + recorded.stderr.splitlines()[0])
        self.assertEqual(recorded.returncode, 0, recorded.stderr[-2000:])
        with open(path, "rb") as f:
            header, frames, checkpoints = parse(f.read())
        self.assertEqual(header["windowed"], b"1")
        self.assertGreater(len({f["fields"]["seconds"][1] for f in frames if "seconds" in f["fields"]}), 10)
        self.assertIn(1, [c[2] for c in checkpoints])  # the level was won
        result, replayed = self.replay(path, "--check", "--headless")
        self.assertEqual(result.returncode, 0, result.stderr[-2000:])
        self.assertEqual(replayed["frames"], len(frames))
        self.assertEqual([l["won"] for l in replayed["levelHashes"]], [True])
        # Asked for a window where none opens, the replay goes headless by
        # itself, still on the recording's GUID stream (the members' skins).
        blind = dict(self.env, SDL_VIDEODRIVER="nodisplay")
        blind.pop("DISPLAY", None)
        blind.pop("WAYLAND_DISPLAY", None)
        result, replayed = self.replay(path, "--check", env=blind)
        self.assertIn("no display available", result.stderr)
        self.assertEqual(result.returncode, 0, result.stderr[-2000:])
        self.assertNotIn("differs", result.stderr)
        self.assertEqual(replayed["frames"], len(frames))
        # Played back in a window too: the recorded frame lengths, not the
        # window's clock, and every checkpoint still matches.
        shown = run("--replay", path, "--check", env=env)
        self.assertEqual(shown.returncode, 0, shown.stderr[-2000:])
        self.assertNotIn("no display available", shown.stderr)
        self.assertNotIn("differs", shown.stderr)
        self.assertIn("level_passed", shown.stderr)


if __name__ == "__main__":
    BINARY = cli_support.binary_from_argv(__doc__)
    ASSETS = tempfile.mkdtemp(prefix="swarmway-replay-assets-")
    shutil.copytree(os.path.join(ROOT, "assets"), ASSETS, dirs_exist_ok=True)
    # Short roads: a first level of gates (won), then a boss the crowd is
    # far too small for (lost).
    with open(os.path.join(ASSETS, "Settings", "RoadGeneratorSettings.json"), "w") as f:
        f.write('{"settings": {"IsUsingSegments": true}, "lvlsCollection": ['
                '{"lvlThreshold": 1, "maxSegments": 1, "segments": ["Segment_Gates_AddOrMultiply"]}, '
                '{"lvlThreshold": 9999, "maxSegments": 1, "endSegment": "Segment_End_Boss", '
                '"segments": ["Segment_Gates_AddOrSubtract"]}], '
                '"roadsCollection": []}')
    os.environ["SWARMWAY_ASSETS_DIR"] = ASSETS
    try:
        unittest.main(verbosity=2)
    finally:
        shutil.rmtree(ASSETS, ignore_errors=True)
