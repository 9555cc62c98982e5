#!/usr/bin/env python3
"""The browser build in headless Chromium, as a phone (390x844, touch) meets
it. The first visit goes over a throttled link (1.6 Mbit/s down, 150 ms):
the bytes it transfers, when the progress bar first moves, when the game's
first frame and the start screen come are measured and printed, the build's
compressed copies must be what is sent, and the page is served without
cross-origin isolation headers. Then a tap on PLAY starts a level, a drag
steers, the picture is not blank, sound runs from an AudioWorklet, a long
press in the top left corner and F3 show and hide the stats overlay, and the
console has no warning or error over all of it. The web app manifest must be
valid and the service worker active; with the server stopped and the
network cut, a reload starts the game from the worker's copies with the
saved progress. A wide window letterboxes the portrait picture, and a save
spoilt in the storage costs one error line, not the game. Screenshots of a
phone-shaped and a desktop-shaped window go to the output folder. First,
the C++ library parts the build adds to emscripten's are checked under node
(libcxx_shims_check.cpp).

Usage: tests/web/web_test.py [--page build/web] [--out build/web-test]
Needs the page (scripts/build Web) and Chromium (Debian's chromium package);
without a browser it says so in one line and exits 0 as skipped.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}
DESKTOP = {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False}
PLAY_GREEN = (0x4C, 0xD9, 0x64)  # the PLAY button's colour
SAVE_FILE = "/persist/GameSave/Progress/PlayerManager.emberNest"
# Overwrites the save's bytes where emscripten's IDBFS keeps them (database
# "/persist", store "FILE_DATA", keyed by path).
STORED_SAVE = """new Promise(resolve => {
  const open = indexedDB.open('/persist');
  open.onerror = () => resolve('no database: ' + open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return resolve('no file store');
    const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('%s');
    get.onsuccess = () => {
      if (!get.result) return resolve('no save stored');
      const c = get.result.contents;  // a typed array of any element type: read as bytes
      resolve('bytes:' + Array.from(new Uint8Array(c.buffer, c.byteOffset, c.byteLength)).join(','));
    };
    get.onerror = () => resolve('get failed: ' + get.error);
  };
})""" % SAVE_FILE
SPOIL_SAVE = """new Promise(resolve => {
  const open = indexedDB.open('/persist');
  open.onerror = () => resolve('no database: ' + open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return resolve('no file store');
    const store = db.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
    const get = store.get('%s');
    get.onsuccess = () => {
      if (!get.result) return resolve('no save stored');
      get.result.contents = new Uint8Array([0xff, 0x13, 0x00, 0x42, 0x99, 0x01]);
      const put = store.put(get.result, '%s');
      put.onsuccess = () => resolve('spoilt');
      put.onerror = () => resolve('put failed: ' + put.error);
    };
    get.onerror = () => resolve('get failed: ' + get.error);
  };
})""" % (SAVE_FILE, SAVE_FILE)


class Failure(Exception):
    pass


def find_browser():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def start_server(page_dir, port=0):
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts", "serve-web"), "--port", str(port),
                               "--dir", page_dir], stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline().strip()
    if "http://" not in line:
        server.kill()
        raise Failure(f"serve-web did not start: {line!r}")
    return server, line[line.index("http://"):]


def start_browser(binary, profile):
    args = [binary, "--headless=new", "--remote-debugging-port=0", f"--user-data-dir={profile}",
            # WebGL 2 without a GPU: ANGLE on SwiftShader.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--disable-quic", "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-extensions", "--mute-audio",
            "--autoplay-policy=user-gesture-required", "--window-size=1280,800", "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    browser = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               start_new_session=True)
    deadline = time.time() + 30
    while time.time() < deadline:
        line = browser.stderr.readline()
        if "DevTools listening on ws://" in line:
            port = int(line.split("ws://", 1)[1].split("/", 1)[0].rsplit(":", 1)[1])
            # Keep reading its stderr so the browser never blocks on a full pipe.
            subprocess.Popen(["cat"], stdin=browser.stderr, stdout=subprocess.DEVNULL)
            return browser, port
        if not line and browser.poll() is not None:
            break
    browser.kill()
    raise Failure("Chromium did not start its DevTools endpoint")


def page_target(port):
    for _ in range(50):
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
            for target in json.load(answer):
                if target.get("type") == "page":
                    return target["webSocketDebuggerUrl"]
        time.sleep(0.1)
    raise Failure("no page in the browser")


def console_lines(page):
    """(level, text) of every console message, exception and browser log entry so far."""
    out = []
    for e in page.events:
        method, p = e["method"], e.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
            out.append((p.get("type"), text))
        elif method == "Runtime.exceptionThrown":
            d = p.get("exceptionDetails", {})
            out.append(("error", d.get("exception", {}).get("description") or d.get("text", "exception")))
        elif method == "Log.entryAdded":
            entry = p.get("entry", {})
            out.append((entry.get("level"), entry.get("text", "") + " " + entry.get("url", "")))
    return out


def wait_for_line(page, fragment, timeout, since=0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for level, text in console_lines(page)[since:]:
            if fragment in text:
                return text
        page.pump(0.2)
    tail = "\n  ".join(t for _, t in console_lines(page)[-15:])
    raise Failure(f"no console line with {fragment!r} in {timeout} s; the last lines:\n  {tail}")


def picture_summary(png):
    """(colours seen, share of the picture that is the page's black) on a coarse grid."""
    width, height, rows = cdp.decode_png(png)
    colours, black, samples = set(), 0, 0
    for y in range(0, height, max(1, height // 60)):
        for x in range(0, width, max(1, width // 40)):
            r, g, b = rows[y][x]
            colours.add((r // 16, g // 16, b // 16))
            black += r < 8 and g < 8 and b < 8
            samples += 1
    return len(colours), black / samples, (width, height, rows)


def find_green_button(decoded):
    """Centre (CSS pixels of the screenshot) of the PLAY button: the largest
    patch of its green in the lower half of the picture."""
    width, height, rows = decoded
    xs, ys = [], []
    for y in range(height // 2, height, 2):
        for x in range(0, width, 2):
            r, g, b = rows[y][x]
            if abs(r - PLAY_GREEN[0]) < 40 and abs(g - PLAY_GREEN[1]) < 40 and abs(b - PLAY_GREEN[2]) < 40:
                xs.append(x)
                ys.append(y)
    if len(xs) < 50:
        return None
    xs.sort()
    ys.sort()
    return xs[len(xs) // 2], ys[len(ys) // 2]


def wait_stored(page, timeout=20):
    """Waits until every save ended so far is in IndexedDB."""
    deadline = time.time() + timeout
    wanted = page.evaluate("Module.swStorage.changes")
    while True:
        stored, failed = page.evaluate("[Module.swStorage.stored, Module.swStorage.failed]")
        if failed:
            raise Failure(f"the browser storage failed: {failed}")
        if stored >= wanted:
            return
        if time.time() > deadline:
            raise Failure("the saved progress was never written to the browser storage")
        page.pump(0.2)


def touch(page, kind, x, y):
    points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
    page.command("Input.dispatchTouchEvent", type=kind, touchPoints=points)


def set_window(page, metrics):
    page.command("Emulation.setDeviceMetricsOverride", **metrics)
    page.command("Emulation.setTouchEmulationEnabled", enabled=metrics["mobile"], maxTouchPoints=5)


def check_library_shims(out_dir):
    """Builds and runs libcxx_shims_check.cpp under node: what the browser build
    adds to emscripten's C++ library behaves as the standard's."""
    env = dict(os.environ, NODE_PATH=os.pathsep.join(filter(None, [os.environ.get("NODE_PATH"), "/usr/share/nodejs"])))
    program = os.path.join(out_dir, "libcxx_shims_check.js")
    build = subprocess.run(["em++", "-std=c++20", "-O1", "-sENVIRONMENT=node", "-sSINGLE_FILE=1", "-isystem",
                            os.path.join(ROOT, "engine", "platform", "web", "libcxx"),
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "libcxx_shims_check.cpp"),
                            "-o", program], env=env, capture_output=True, text=True)
    if build.returncode != 0:
        raise Failure("the library shims' check does not build:\n" + build.stderr[-2000:])
    result = subprocess.run(["node", program], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise Failure("the library shims' check failed:\n" + result.stdout + result.stderr)


def log_lines(page, since=0, levels=("error", "assert", "warning")):
    return [f"{level}: {t}" for level, t in console_lines(page)[since:] if level in levels]


def event_time_ms(page, fragment, origin_ms):
    """Milliseconds after navigation of the first console line with `fragment`."""
    for e in page.events:
        if e["method"] == "Runtime.consoleAPICalled":
            p = e["params"]
            if any(fragment in str(a.get("value", "")) for a in p.get("args", [])):
                return p["timestamp"] - origin_ms
    return None


def transferred(page, since=0):
    """(bytes over the network, {file name: response}) of the requests since event `since`."""
    responses, sizes = {}, {}
    for e in page.events[since:]:
        p = e.get("params", {})
        if e["method"] == "Network.responseReceived":
            name = p["response"]["url"].split("?")[0].rsplit("/", 1)[-1] or "index.html"
            responses[p["requestId"]] = (name, p["response"])
        elif e["method"] == "Network.loadingFinished":
            sizes[p["requestId"]] = p.get("encodedDataLength", 0)
    by_name = {name: (response, sizes.get(rid, 0)) for rid, (name, response) in responses.items()}
    return sum(sizes.values()), by_name


def header(response, name):
    for key, value in response.get("headers", {}).items():
        if key.lower() == name.lower():
            return value
    return None


def throttle(page, on):
    if on:
        page.command("Network.emulateNetworkConditions", offline=False, latency=150,
                     downloadThroughput=1.6e6 / 8, uploadThroughput=0.75e6 / 8)
    else:
        page.command("Network.emulateNetworkConditions", offline=False, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)


def check_manifest(page, url):
    answer = page.command("Page.getAppManifest")
    if answer.get("errors"):
        raise Failure(f"the web app manifest has errors: {answer['errors']}")
    if not answer.get("data"):
        raise Failure(f"the page names no web app manifest ({answer.get('url')!r})")
    manifest = json.loads(answer["data"])
    wanted = {"display": "fullscreen", "orientation": "portrait"}
    for key, value in wanted.items():
        if manifest.get(key) != value:
            raise Failure(f"the manifest's {key} is {manifest.get(key)!r}, not {value!r}")
    for key in ("name", "short_name", "start_url", "theme_color", "background_color"):
        if not manifest.get(key):
            raise Failure(f"the manifest has no {key}")
    sizes = set()
    for icon in manifest.get("icons", []):
        with urllib.request.urlopen(urllib.parse.urljoin(url, icon["src"])) as answer_icon:
            width, height, _ = cdp.decode_png(answer_icon.read())
        if icon.get("sizes") != f"{width}x{height}":
            raise Failure(f"the icon {icon['src']} is {width}x{height}, the manifest says {icon.get('sizes')}")
        sizes.add(width)
    if not {192, 512} <= sizes:
        raise Failure(f"the manifest's icons are {sorted(sizes)} pixels wide; 192 and 512 are wanted")
    return manifest


def run(page_dir, out_dir, browser_binary):
    os.makedirs(out_dir, exist_ok=True)
    check_library_shims(out_dir)
    server, url = start_server(page_dir)
    port_of_page = int(url.rsplit(":", 1)[1].strip("/"))
    profile = tempfile.mkdtemp(prefix="swarmway-web-")
    browser = page = None
    try:
        browser, port = start_browser(browser_binary, profile)
        page = cdp.Page(page_target(port))
        for domain in ("Runtime", "Log", "Page", "Network"):
            page.command(f"{domain}.enable")
        set_window(page, PHONE)

        # ---- the first visit, on a slow phone link --------------------------------------
        throttle(page, True)
        page.command("Page.navigate", url=url)
        wait_for_line(page, "[WEB] first frame", 60)
        wait_for_line(page, "no saved memento", 60)
        wait_for_line(page, "StartUIPopUp requested", 60)
        origin = page.evaluate("performance.timeOrigin")
        first_frame_ms = page.evaluate("Module.swFirstFrameMs")
        moved_ms = page.evaluate("SW_PAGE.movedMs")
        start_screen_ms = event_time_ms(page, "StartUIPopUp requested", origin)
        total_bytes, files = transferred(page)
        throttle(page, False)
        for name in ("swarmway.wasm", "swarmway.js", "swarmway.data"):
            if name not in files:
                raise Failure(f"{name} was never downloaded")
            response, size = files[name]
            if header(response, "Content-Encoding") != "br":
                raise Failure(f"{name} came without brotli ({header(response, 'Content-Encoding')})")
        if files["swarmway.wasm"][0].get("mimeType") != "application/wasm":
            raise Failure(f"the wasm is served as {files['swarmway.wasm'][0].get('mimeType')}")
        document = files.get("index.html", ({}, 0))[0]
        isolation = [h for h in ("Cross-Origin-Opener-Policy", "Cross-Origin-Embedder-Policy") if header(document, h)]
        if isolation or page.evaluate("window.crossOriginIsolated"):
            raise Failure(f"the page is served cross-origin isolated ({isolation}); it must run without")
        if not moved_ms or moved_ms >= first_frame_ms:
            raise Failure("the progress bar did not move before the first frame")
        if total_bytes >= 1.0e6:
            raise Failure(f"the first visit transferred {total_bytes / 1e6:.2f} MB (target under 1.0 MB)")

        shot = page.screenshot()
        colours, black, decoded = picture_summary(shot)
        if colours < 8 or black > 0.5:
            raise Failure(f"the game scene looks blank ({colours} colours, {black:.0%} black)")
        play = find_green_button(decoded)
        if not play:
            raise Failure("no PLAY button (its green) in the lower half of the picture")

        # ---- a level -----------------------------------------------------------------------
        scale = PHONE["deviceScaleFactor"]
        px, py = play[0] / scale, play[1] / scale
        mark = len(console_lines(page))
        touch(page, "touchStart", px, py)
        page.pump(0.1)
        touch(page, "touchEnd", px, py)
        wait_for_line(page, "level_start", 20, since=mark)
        # The first tap asked for the whole screen (and a portrait lock, which
        # a desktop's headless browser refuses quietly). Full screen resizes
        # the headless browser's window under the emulated phone, whose
        # touches the browser then treats as scrolling, uncancelable: the
        # phone is emulated afresh, as a real phone's screen stays the same.
        deadline = time.time() + 5
        while not page.evaluate("!!document.fullscreenElement"):
            if time.time() > deadline:
                raise Failure("the first tap did not take the page to full screen")
            page.pump(0.1)
        set_window(page, PHONE)
        page.pump(0.3)
        orientation = page.evaluate("screen.orientation ? screen.orientation.type : 'unknown'")

        # Drag the crowd left and right across the road.
        w, h = PHONE["width"], PHONE["height"]
        x, y = w / 2, h * 0.7
        touch(page, "touchStart", x, y)
        phone_shot = None
        for step in range(40):
            x = w / 2 + (w * 0.3) * (1 if (step // 10) % 2 == 0 else -1) * ((step % 10) / 10)
            touch(page, "touchMove", x, y)
            page.pump(0.03)
            if step == 25:  # the crowd mid-drag
                phone_shot = page.screenshot()
        touch(page, "touchEnd", x, y)
        if os.environ.get("SWARMWAY_WEB_TEST_VERBOSE"):
            print("\n".join(t for _, t in console_lines(page)[mark:] if "vibrate" not in t and "amplitude" not in t))
        colours, black, _ = picture_summary(phone_shot)
        if colours < 8 or black > 0.5:
            raise Failure(f"the level looks blank ({colours} colours, {black:.0%} black)")
        with open(os.path.join(out_dir, "web-phone.png"), "wb") as f:
            f.write(phone_shot)

        # Played to its end, the level saves the progress; it is in IndexedDB
        # once a flush begun after that save has ended.
        wait_for_line(page, "Successfully saved memento: PlayerManagerMemento", 120, since=mark)
        wait_stored(page)

        # The sound of the level went through the worklet.
        audio = page.evaluate("(() => { const a = Module.swAudio; return a && {node: a.node && a.node.constructor.name,"
                              " state: a.context && a.context.state, played: a.played, peak: a.peak,"
                              " underruns: a.underruns, rate: a.context && a.context.sampleRate, failed: a.failed}; })()")
        if not audio or audio["node"] != "AudioWorkletNode" or audio["played"] <= 0:
            raise Failure(f"the sound does not run from an AudioWorklet: {audio}")
        if audio["peak"] <= 0:
            raise Failure(f"the worklet played only silence over a level: {audio}")

        # The stats overlay: a finger held in the top left corner, then F3.
        touch(page, "touchStart", 12, 12)
        page.pump(1.0)
        touch(page, "touchEnd", 12, 12)
        shown_by_press = page.evaluate("Module._sw_stats_shown()")
        for kind in ("keyDown", "keyUp"):
            page.command("Input.dispatchKeyEvent", type=kind, key="F3", code="F3", windowsVirtualKeyCode=114)
            page.pump(0.1)
        shown_after_f3 = page.evaluate("Module._sw_stats_shown()")
        if (shown_by_press, shown_after_f3) != (1, 0):
            raise Failure(f"the stats overlay: long press shows {shown_by_press}, then F3 {shown_after_f3} (1, 0 wanted)")

        # ---- installable, and kept for offline play -------------------------------------------
        manifest = check_manifest(page, url)
        worker = page.evaluate("Promise.race([navigator.serviceWorker.ready.then(r => r.active && r.active.state),"
                               " new Promise(r => setTimeout(() => r('not ready in 20 s'), 20000))])")
        if worker != "activated":
            raise Failure(f"the service worker is not active: {worker}")
        deadline = time.time() + 10
        while not page.evaluate("!!navigator.serviceWorker.controller"):
            if time.time() > deadline:
                raise Failure("the service worker does not control the page")
            page.pump(0.2)
        errors = log_lines(page)
        if errors:
            raise Failure("the console has warnings or errors over the first visit and a level:\n  " +
                          "\n  ".join(errors[:20]))

        # What is stored is read from a page of the same site without the game,
        # once the game is gone (leaving saves once more).
        page.command("Page.navigate", url=url + "no-game-here")
        page.pump(1.0)
        stored = page.evaluate(STORED_SAVE)
        if not stored.startswith("bytes:"):
            raise Failure(f"no save in the browser storage: {stored}")

        # No network at all: the server stopped and the page offline.
        server.terminate()
        server.wait(10)
        page.command("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
        mark, event_mark = len(console_lines(page)), len(page.events)
        page.command("Page.navigate", url=url)
        wait_for_line(page, "Successfully loaded memento: PlayerManagerMemento", 60, since=mark)
        wait_for_line(page, "[WEB] first frame", 60, since=mark)
        offline_first_frame_ms = page.evaluate("Module.swFirstFrameMs")
        if "bytes:" + page.evaluate(f"Array.from(Module.FS.readFile('{SAVE_FILE}')).join(',')") != stored:
            raise Failure("offline, the progress read back is not the one stored")
        _, offline_files = transferred(page, event_mark)
        not_from_worker = [n for n, (r, _) in offline_files.items() if not r.get("fromServiceWorker")]
        if not_from_worker:
            raise Failure(f"offline, these did not come from the service worker: {not_from_worker}")
        offline_errors = log_lines(page, mark)
        if offline_errors:
            raise Failure("offline, the console has warnings or errors:\n  " + "\n  ".join(offline_errors[:20]))
        page.command("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
        server, url = start_server(page_dir, port_of_page)

        # ---- a wide window ----------------------------------------------------------------
        mark = len(console_lines(page))
        set_window(page, DESKTOP)
        page.command("Page.navigate", url=url)
        wait_for_line(page, "Successfully loaded memento: PlayerManagerMemento", 60, since=mark)
        wait_for_line(page, "StartUIPopUp requested", 60, since=mark)
        page.pump(2.0)
        desktop_shot = page.screenshot()
        colours, black, _ = picture_summary(desktop_shot)
        rect = page.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                             " return [r.left, r.top, r.width, r.height]; })()")
        if abs(rect[3] - DESKTOP["height"]) > 1 or abs(rect[2] - DESKTOP["height"] * 9 / 16) > 2:
            raise Failure(f"a wide window does not letterbox the portrait picture: canvas {rect}")
        if colours < 8:
            raise Failure(f"the reloaded page looks blank ({colours} colours)")
        with open(os.path.join(out_dir, "web-desktop.png"), "wb") as f:
            f.write(desktop_shot)
        errors = log_lines(page, mark)
        if errors:
            raise Failure("the console has warnings or errors:\n  " + "\n  ".join(errors[:20]))

        # A save spoilt in the storage: the game says so in one error line and
        # starts with fresh progress (its parser's exception is caught in the
        # browser too), instead of stopping. The save is spoilt from a page of
        # the same site without the game, so no save of the game's races it.
        page.command("Page.navigate", url=url + "no-game-here")
        page.pump(1.0)
        spoilt = page.evaluate(SPOIL_SAVE)
        if spoilt != "spoilt":
            raise Failure(f"the save could not be spoilt in IndexedDB: {spoilt}")
        mark = len(console_lines(page))
        page.command("Page.navigate", url=url)
        wait_for_line(page, "is unreadable", 60, since=mark)
        wait_for_line(page, "StartUIPopUp requested", 60, since=mark)
        page.pump(1.0)
        errors = [t for t in log_lines(page, mark) if "is unreadable" not in t]
        if errors:
            raise Failure("after a spoilt save the console has warnings or errors:\n  " + "\n  ".join(errors[:20]))
        print("web test: passed")
        print(f"  first visit over 1.6 Mbit/s, 150 ms: {total_bytes / 1e6:.3f} MB transferred "
              f"({', '.join(f'{n} {s / 1e3:.0f} kB' for n, (_, s) in sorted(files.items()) if s > 0)})")
        print(f"  progress bar moving {moved_ms:.0f} ms after navigation; first frame {first_frame_ms:.0f} ms;"
              f" start screen {start_screen_ms:.0f} ms")
        print(f"  served without isolation headers (crossOriginIsolated false); a level played and saved;"
              f" full screen from the first tap (screen {orientation})")
        print(f"  offline reload (server stopped, network cut): first frame {offline_first_frame_ms:.0f} ms, "
              f"the saved progress read back")
        print(f"  manifest valid ({manifest['display']}, {manifest['orientation']}, icons 192 and 512); "
              f"service worker {worker}")
        print(f"  sound from an AudioWorkletNode at {audio['rate']:.0f} Hz: {audio['played']} frames played, "
              f"peak {audio['peak']:.2f}, {audio['underruns']} short blocks; no console warning or error")
        print(f"  screenshots in {out_dir}")
        return 0
    finally:
        if page is not None:  # what the page said, for a failure's reader
            with open(os.path.join(out_dir, "web-console.txt"), "w", encoding="utf-8") as f:
                f.write("\n".join(f"{level}: {text}" for level, text in console_lines(page)) + "\n")
        if browser:
            os.killpg(browser.pid, signal.SIGTERM)
            try:
                browser.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(browser.pid, signal.SIGKILL)
        if server.poll() is None:
            server.terminate()
            server.wait(10)
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--page", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "web-test"))
    args = parser.parse_args()
    binary = find_browser()
    if not binary:
        print("web test: SKIPPED, no Chromium to run it in (scripts/install-deps installs Debian's chromium)")
        return 0
    if not os.path.isfile(os.path.join(args.page, "index.html")):
        print(f"web test: FAILED, no page in {args.page} (scripts/build Web)", file=sys.stderr)
        return 1
    try:
        return run(args.page, args.out, binary)
    except (Failure, cdp.socket.error, ConnectionError, TimeoutError, RuntimeError) as e:
        print(f"web test: FAILED: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
