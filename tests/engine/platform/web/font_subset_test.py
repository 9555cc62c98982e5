#!/usr/bin/env python3
"""The browser build's font is cut down to the characters the game's texts
use (engine/platform/web/make_page.py): every character of every text the
game draws must be in the cut font, or a player sees boxes. The texts are
read here on their own: the translations (assets/Localization/*.csv), every
string of the settings and data files (assets/**/*.json, the leaderboard's
names among them), printable ASCII (numbers, typed names), and what the C++
code writes itself. A new translation with letters no text had before gets
them; letters no text uses stay out, so the font stays small.

Usage: font_subset_test.py   (exit 77: skipped, no fonttools installed)
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))))
MAKE_PAGE = os.path.join(ROOT, "engine", "platform", "web", "make_page.py")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
# In the full font, in no text of the game: must not be carried along.
UNUSED = "ЖЯΩ€"


def fail(message):
    print(f"font subset test: FAILED: {message}", file=sys.stderr)
    sys.exit(1)


def characters_of_texts(assets):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for base, _, names in os.walk(assets):
        for name in names:
            path = os.path.join(base, name)
            if name.endswith(".csv"):
                with open(path, encoding="utf-8") as f:
                    chars.update(c for c in f.read() if c >= " ")
            elif name.endswith(".json"):
                def strings(value):
                    if isinstance(value, str):
                        yield value
                    elif isinstance(value, list):
                        for v in value:
                            yield from strings(v)
                    elif isinstance(value, dict):
                        for v in value.values():
                            yield from strings(v)
                with open(path, encoding="utf-8") as f:
                    for text in strings(json.load(f)):
                        chars.update(text)
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    for folder in ("game", "app", "engine/ui"):
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(base, name), encoding="utf-8") as f:
                        for text in literal.findall(f.read()):
                            chars.update(c for c in text if ord(c) > 0x7E)
    return chars


def font_characters(path):
    """The characters a font maps (its cmap), read with fonttools' ttx."""
    dump = subprocess.run(["ttx", "-q", "-t", "cmap", "-o", "-", path], capture_output=True, text=True, check=True)
    return {chr(int(code, 16)) for code in re.findall(r'<map code="(0x[0-9a-fA-F]+)"', dump.stdout)}


def subset(work, assets, name):
    out = os.path.join(work, name)
    run = subprocess.run([sys.executable, MAKE_PAGE, "--font-only", out, "--assets", assets, "--font", FONT],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"make_page.py --font-only failed:\n{run.stdout}{run.stderr}")
    return out


def main():
    if not shutil.which("pyftsubset") or not shutil.which("ttx") or not os.path.isfile(FONT):
        print("font subset test: SKIPPED, fonttools or the DejaVu font missing (scripts/install-deps)")
        return 77
    assets = os.path.join(ROOT, "assets")
    with tempfile.TemporaryDirectory() as work:
        # The game's own texts.
        cut = subset(work, assets, "game.ttf")
        have = font_characters(cut)
        missing = sorted(characters_of_texts(assets) - have)
        if missing:
            fail("characters of the texts missing from the font subset: " +
                 " ".join(f"{c!r} (U+{ord(c):04X})" for c in missing))
        carried = [c for c in UNUSED if c in have]
        if carried:
            fail(f"the subset carries letters no text uses: {carried}")
        full, small = os.path.getsize(FONT), os.path.getsize(cut)
        if small * 4 > full:
            fail(f"the subset is {small} bytes of the font's {full}: not cut down")

        # A new translation brings letters of its own.
        copy = os.path.join(work, "assets")
        shutil.copytree(assets, copy)
        texts = os.path.join(copy, "Localization", "Texts.csv")
        with open(texts, encoding="utf-8") as f:
            lines = f.read().splitlines()
        lines[0] += ";RU"
        lines[1:] = [line + (";ЗАГРУЗКА ЖЯ" if line else "") for line in lines[1:]]
        with open(texts, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        have = font_characters(subset(work, copy, "translated.ttf"))
        missing = sorted(set("ЗАГРУЗКАЖЯ") - have)
        if missing:
            fail(f"a new translation's letters are missing from the subset: {missing}")
    print(f"font subset test: passed (subset {small} bytes of {full})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
