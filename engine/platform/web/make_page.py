#!/usr/bin/env python3
"""Writes the browser build's page beside the linked program (swarmway.js and
swarmway.wasm in OUT): the asset pack with the font cut down to the
characters the game's texts use, the icons, the page, its web app manifest,
its service worker and audio worklet, then a brotli (.br) and a gzip (.gz)
copy of every file where that is smaller, for a server to send as they are.

Usage: make_page.py --out DIR [--assets DIR] [--font FILE] [--root DIR]
       make_page.py --font-only OUT.ttf [--assets DIR] [--font FILE] [--root DIR]
The second form writes only the font subset (the font test uses it).
Needs Debian's fonttools (pyftsubset) and brotli.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_IN_PACK = "/fonts/DejaVuSans-Bold.ttf"  # where app/web_main.cpp looks
THEME = "#4cd964"  # the PLAY button's green
# The icon: a square of the start of a level (gates and the crowd), from
# the store pictures the game itself renders (scripts/screenshots).
ICON_SOURCE = os.path.join("docs", "screenshots", "02_gates.png")
ICON_CROP = (0, 230, 540)  # left, top, side in the 540x960 picture
ICON_SIZES = (192, 512)
TEXT_SUFFIXES = (".csv", ".json", ".txt")
# Source folders whose string literals may be drawn (labels, signs, units).
CODE_FOLDERS = ("game", "app", "engine/ui")


# ---- the font ---------------------------------------------------------------------

def code_literal_characters(root):
    """Characters outside ASCII in the C++ sources that draw text (gate signs
    such as x and ÷ among them)."""
    chars = set()
    for folder in CODE_FOLDERS:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(base, name), encoding="utf-8", errors="replace") as f:
                        chars.update(c for c in f.read() if ord(c) > 0x7E)
    return chars


def text_characters(assets, root):
    """Every character the game may draw: printable ASCII (numbers, names,
    typed text), everything in the assets' text files (the translations, the
    leaderboard's names) and what the code writes itself."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for base, _, names in os.walk(assets):
        for name in names:
            if name.endswith(TEXT_SUFFIXES):
                with open(os.path.join(base, name), encoding="utf-8") as f:
                    chars.update(f.read())
    chars.update(code_literal_characters(root))
    chars.update("…–—‘’“”«»")  # punctuation a translation may bring
    return sorted(c for c in chars if c >= " " and c != "\ufeff" and not 0xD800 <= ord(c) < 0xE000)


def subset_font(font, assets, root, out):
    """Writes the font with only the glyphs of text_characters (and kerning)."""
    tool = shutil.which("pyftsubset")
    if not tool:
        sys.exit("make_page: pyftsubset is missing (Debian's fonttools; scripts/install-deps)")
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as text:
        text.write("".join(text_characters(assets, root)))
    try:
        subprocess.run([tool, font, f"--text-file={text.name}", f"--output-file={out}", "--no-hinting",
                        "--layout-features=kern", "--desubroutinize", "--name-IDs=*", "--notdef-outline", "--drop-tables+=FFTM"],
                       check=True)
    finally:
        os.unlink(text.name)


# ---- the asset pack ---------------------------------------------------------------

def write_pack(assets, font_file, out):
    """The files under /assets and the font in one file (see web_pre.js)."""
    entries, blobs, offset = [], [], 0
    files = []
    for base, dirs, names in os.walk(assets):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith(".md"):
                path = os.path.join(base, name)
                files.append(("/assets/" + os.path.relpath(path, assets).replace(os.sep, "/"), path))
    files.append((FONT_IN_PACK, font_file))
    for target, path in files:
        with open(path, "rb") as f:
            data = f.read()
        entries.append({"path": target, "offset": offset, "size": len(data)})
        blobs.append(data)
        offset += len(data)
    index = json.dumps(entries, separators=(",", ":")).encode()
    with open(out, "wb") as f:
        f.write(b"SWPK" + struct.pack("<I", len(index)) + index)
        for blob in blobs:
            f.write(blob)


# ---- the icons ----------------------------------------------------------------------

def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG file."""
    with open(path, "rb") as f:
        return decode_png(f.read(), path)


def decode_png(data, name="the picture"):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG's bytes
    (the web test reads the browser's screenshots with it too)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{name} is not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{name}: an 8-bit RGB or RGBA PNG without interlacing is wanted")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + (a + previous[i]) // 2) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line) if channels == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
        previous = line
    return width, height, rows


def scaled_square(rows, left, top, side, size):
    """The square (left, top, side) of the picture averaged down to size x size."""
    out = []
    for oy in range(size):
        y0, y1 = top + oy * side // size, top + max(oy * side // size + 1, (oy + 1) * side // size)
        line = bytearray()
        for ox in range(size):
            x0, x1 = left + ox * side // size, left + max(ox * side // size + 1, (ox + 1) * side // size)
            sums, n = [0, 0, 0], 0
            for y in range(y0, y1):
                row = rows[y]
                for x in range(x0, x1):
                    sums[0] += row[3 * x]
                    sums[1] += row[3 * x + 1]
                    sums[2] += row[3 * x + 2]
                    n += 1
            line += bytes(s // n for s in sums)
        out.append(bytes(line))
    return out


def write_png(path, rows):
    height, width = len(rows), len(rows[0]) // 3
    raw = bytearray()
    for row in rows:  # the Sub filter: neighbouring pixels are alike
        raw.append(1)
        raw += row[:3] + bytes((row[i] - row[i - 3]) & 0xFF for i in range(3, len(row)))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_icons(root, out):
    source = os.path.join(root, ICON_SOURCE)
    stamp = os.path.join(out, ".icon-source.sha256")
    digest = hashlib.sha256(open(source, "rb").read() + repr((ICON_CROP, ICON_SIZES)).encode()).hexdigest()
    targets = [os.path.join(out, f"icon-{size}.png") for size in ICON_SIZES]
    if os.path.exists(stamp) and open(stamp).read() == digest and all(map(os.path.exists, targets)):
        return  # made from this picture already
    _, _, rows = read_png(source)
    left, top, side = ICON_CROP
    for size, target in zip(ICON_SIZES, targets):
        write_png(target, scaled_square(rows, left, top, side, size))
    with open(stamp, "w") as f:
        f.write(digest)


# ---- the page -----------------------------------------------------------------------

def short_hash(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


def fill(template, out, values):
    with open(os.path.join(HERE, "page", template), encoding="utf-8") as f:
        text = f.read()
    for key, value in values.items():
        text = text.replace(f"@{key}@", value)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


def precompress(out):
    """name.br and name.gz beside each file, where they are smaller by a tenth
    (pictures are compressed already); stale copies go."""
    brotli = shutil.which("brotli")
    if not brotli:
        sys.exit("make_page: brotli is missing (Debian's brotli; scripts/install-deps)")
    for name in sorted(os.listdir(out)):
        path = os.path.join(out, name)
        if name.startswith(".") or name.endswith((".br", ".gz")) or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        packed = gzip.compress(data, 9, mtime=0)
        if len(packed) < 0.9 * len(data):
            with open(path + ".gz", "wb") as f:
                f.write(packed)
            subprocess.run([brotli, "-q", "11", "-f", "-o", path + ".br", path], check=True)
            if os.path.getsize(path + ".br") >= len(packed):
                os.unlink(path + ".br")
        else:
            for stale in (path + ".gz", path + ".br"):
                if os.path.exists(stale):
                    os.unlink(stale)


def make_page(out, assets, font, root):
    for name in ("swarmway.js", "swarmway.wasm"):
        if not os.path.isfile(os.path.join(out, name)):
            sys.exit(f"make_page: {name} is missing in {out} (link the program first)")
    for stale in ("swarmway.worker.js",):  # the threads' worker of older builds
        if os.path.exists(os.path.join(out, stale)):
            os.unlink(os.path.join(out, stale))
    with tempfile.TemporaryDirectory() as work:
        small_font = os.path.join(work, "font.ttf")
        subset_font(font, assets, root, small_font)
        write_pack(assets, small_font, os.path.join(out, "swarmway.data"))
    write_icons(root, out)
    shutil.copyfile(os.path.join(HERE, "page", "swarmway-audio.js"), os.path.join(out, "swarmway-audio.js"))
    fill("manifest.webmanifest", os.path.join(out, "manifest.webmanifest"), {"THEME": THEME})

    hashed = ["swarmway.js", "swarmway.wasm", "swarmway.data", "swarmway-audio.js"]
    urls = {name: f"{name}?v={short_hash(os.path.join(out, name))}" for name in hashed}
    sizes = {name: os.path.getsize(os.path.join(out, name)) for name in ("swarmway.js", "swarmway.wasm", "swarmway.data")}
    page = json.dumps({"urls": urls, "sizes": sizes}, separators=(",", ":"))
    fill("index.html", os.path.join(out, "index.html"), {"PAGE": page, "THEME": THEME})
    kept = ["./", "index.html", "manifest.webmanifest"] + [f"icon-{s}.png" for s in ICON_SIZES] + list(urls.values())
    version = hashlib.sha256("".join(short_hash(os.path.join(out, n.split("?")[0] if n != "./" else "index.html"))
                                     for n in kept).encode()).hexdigest()[:16]
    fill("sw.js", os.path.join(out, "sw.js"), {"VERSION": version, "FILES": json.dumps(kept)})
    precompress(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out")
    parser.add_argument("--font-only")
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--font", default=FONT)
    parser.add_argument("--root", default=ROOT)
    args = parser.parse_args()
    if args.font_only:
        subset_font(args.font, args.assets, args.root, args.font_only)
    elif args.out:
        make_page(os.path.abspath(args.out), args.assets, args.font, args.root)
    else:
        parser.error("give --out or --font-only")
    return 0


if __name__ == "__main__":
    sys.exit(main())
