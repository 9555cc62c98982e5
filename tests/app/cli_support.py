"""What the command-line tests share: running the built program and a copy of
the shipped assets whose road is one short segment."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = None  # the program under test, set by set_binary from the command line


def set_binary(path):
    """Makes `path` the program run() starts; returns its absolute path."""
    global BINARY
    BINARY = os.path.abspath(path)
    return BINARY


def run(*args, timeout=120, env=None):
    """Runs the program to its end from the source tree, stdin closed, output captured as text."""
    return subprocess.run([BINARY, *args], cwd=ROOT, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=timeout, env=env)


def report_field(stdout, name):
    """The value of `name=value` in the program's report line, or None."""
    m = re.search(r"\b" + re.escape(name) + r"=(\S+)", stdout)
    return m.group(1) if m else None


ONE_SEGMENT_ROAD = '[{"lvlThreshold": 9999, "maxSegments": 1, "segments": ["Segment_Gates_AddOrMultiply"]}]'


def short_road_assets(levels=ONE_SEGMENT_ROAD, prefix="swarmway-test-assets-"):
    """The shipped assets with a one-segment road (or the given level table), so that a level lasts
    seconds, not a minute. The caller removes the folder."""
    folder = tempfile.mkdtemp(prefix=prefix)
    shutil.copytree(os.path.join(ROOT, "assets"), folder, dirs_exist_ok=True)
    with open(os.path.join(folder, "Settings", "RoadGeneratorSettings.json"), "w") as f:
        f.write('{"settings": {"IsUsingSegments": true}, "lvlsCollection": ' + levels + ', "roadsCollection": []}')
    return folder


def binary_from_argv(doc):
    """PATH_TO_SWARMWAY, the suite's first argument (the rest go to unittest); the usage `doc` without it."""
    if len(sys.argv) < 2:
        sys.exit(doc)
    return set_binary(sys.argv.pop(1))


def main_on_short_road():
    """Runs the calling suite's tests with every run of the program on the short road's assets."""
    assets = short_road_assets()
    os.environ["SWARMWAY_ASSETS_DIR"] = assets
    try:
        unittest.main(module="__main__", verbosity=2)
    finally:
        shutil.rmtree(assets, ignore_errors=True)
