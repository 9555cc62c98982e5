"""A virtual X display for the tests that open a real window."""

import os
import subprocess


class Xvfb:
    """A display of its own for a window; the environment a game needs to open one there."""

    def __init__(self):
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "640x1024x24", "-nolisten", "tcp"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        display = self.proc.stdout.readline().strip()
        self.proc.stdout.close()
        if not display.isdigit():
            self.close()
            raise AssertionError("Xvfb gave no display")
        self.env = dict(os.environ, DISPLAY=":" + display)
        # Under LeakSanitizer: the window's system libraries keep allocations until the process ends.
        self.env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SDL_VIDEODRIVER", None)

    def close(self):
        self.proc.terminate()
        self.proc.wait()
