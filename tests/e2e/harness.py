"""End-to-end harness for Brindlewick: runs the real game under the test X
display with a throw-away data folder, drives it with xdotool, takes
screenshots and looks at what it leaves behind.

Usage from a test script:

    from harness import GameRun, fail
    with GameRun("my_case", args) as game:
        game.start()
        game.wait_for_window()
        game.key("Escape")
        game.expect_exit(0)

Only the standard library and the tools xdotool, xwininfo and ImageMagick
are used.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

DATA_SUBFOLDER = os.path.join("Moorfield Games", "Brindlewick", "1.0")
WINDOW_TITLE = "Brindlewick"
ERROR_CAPTION = "An exception has occured!"

# Render settings the GL render system of OGRE 1.12 accepts, windowed and
# without vsync so that tests run as fast as the software renderer allows.
OGRE_CFG = """Render System=OpenGL Rendering Subsystem

[OpenGL Rendering Subsystem]
Display Frequency=N/A
FSAA=0
Fixed Pipeline Enabled=Yes
Full Screen=No
RTT Preferred Mode=FBO
VSync=No
Video Mode=1024 x 768
sRGB Gamma Conversion=No
"""

# The fifteen default bindings: (action, which, value).
DEFAULT_BINDINGS = [
    (0, 0, 0x01), (1, 0, 0x19), (2, 0, 0x44), (3, 0, 0x39), (4, 0, 0x2E),
    (5, 0, 0x2D), (6, 0, 0xCB), (7, 0, 0xCD), (8, 0, 0x2C), (9, 0, 0x1C),
    (10, 0, 0xD3), (11, 0, 0xCB), (12, 0, 0xCD), (13, 0, 0xC8), (14, 0, 0xD0),
]


class TestFailure(Exception):
    pass


def fail(message):
    raise TestFailure(message)


def check(condition, message):
    if not condition:
        fail(message)


def parse_args(description=""):
    """The arguments CTest passes: the game, its working folder, a scratch
    folder and the case to run."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--game", required=True, help="path of the brindlewick executable")
    parser.add_argument("--workdir", required=True,
                        help="the game's working folder (plugins.cfg, resources.cfg)")
    parser.add_argument("--scratch", required=True, help="folder for data folders and screenshots")
    parser.add_argument("case", help="name of the case to run")
    return parser.parse_args()


def run_cases(cases, description=""):
    """Runs the case named on the command line; exit code 0 on success."""
    args = parse_args(description)
    if not os.environ.get("DISPLAY"):
        print("FAIL: DISPLAY is not set. The end-to-end tests need an X display; "
              "run them through ./test, which starts its own Xvfb.", file=sys.stderr)
        return 1
    for tool in ("xdotool", "xwininfo", "import", "convert"):
        if shutil.which(tool) is None:
            print("FAIL: the tool '%s' is missing (packages xdotool, x11-utils, imagemagick)"
                  % tool, file=sys.stderr)
            return 1
    if args.case not in cases:
        print("FAIL: unknown case '%s'; known: %s" % (args.case, ", ".join(sorted(cases))),
              file=sys.stderr)
        return 1
    try:
        cases[args.case](args)
    except TestFailure as e:
        print("FAIL: %s" % e, file=sys.stderr)
        return 1
    print("PASS: %s" % args.case)
    return 0


def xdotool(*args, check_result=True, timeout=30):
    result = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True,
                            text=True, timeout=timeout)
    if check_result and result.returncode != 0:
        fail("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr.strip()))
    return result.stdout


class GameRun:
    """One run of the game with its own data folder (XDG_DATA_HOME)."""

    def __init__(self, name, args, ogre_cfg=OGRE_CFG, files=None, env=None):
        """files: {name in the data folder: text} written before the start.
        ogre_cfg: the text of ogre.cfg, or None for none at all."""
        self.name = name
        self.game = os.path.abspath(args.game)
        self.workdir = os.path.abspath(args.workdir)
        self.root = os.path.join(os.path.abspath(args.scratch), name)
        shutil.rmtree(self.root, ignore_errors=True)
        self.xdg = os.path.join(self.root, "xdg")
        self.data = os.path.join(self.xdg, DATA_SUBFOLDER)
        os.makedirs(self.data)
        if ogre_cfg is not None:
            self.write_data_file("ogre.cfg", ogre_cfg)
        for file_name, text in (files or {}).items():
            self.write_data_file(file_name, text)
        self.env = dict(os.environ)
        self.env["XDG_DATA_HOME"] = self.xdg
        # No sound card on test machines: OpenAL Soft renders to nothing.
        self.env["ALSOFT_DRIVERS"] = "null"
        self.env.update(env or {})
        self.process = None
        self.window = None
        self.shots = 0
        self.stdout_path = os.path.join(self.root, "stdout.txt")
        self.stderr_path = os.path.join(self.root, "stderr.txt")

    # -- files ------------------------------------------------------------

    def data_path(self, *parts):
        return os.path.join(self.data, *parts)

    def write_data_file(self, name, text):
        path = self.data_path(name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def read_data_file(self, name):
        with open(self.data_path(name), encoding="utf-8", errors="replace") as f:
            return f.read()

    @staticmethod
    def _output(path):
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stdout(self):
        return self._output(self.stdout_path)

    def stderr(self):
        return self._output(self.stderr_path)

    def read_options(self):
        """The bindings in options.cfg as a list of (action, which, value)."""
        path = self.data_path("options.cfg")
        check(os.path.isfile(path), "options.cfg was not written")
        try:
            tree = ET.parse(path)
        except ET.ParseError as e:
            fail("options.cfg is not well-formed XML: %s" % e)
        options = tree.getroot().find("GameOptions")
        check(options is not None, "options.cfg has no GameOptions item")
        bindings = options.find("KeyBindings")
        check(bindings is not None, "options.cfg has no KeyBindings")
        count = int(bindings.findtext("count", "-1"))
        items = []
        for item in bindings.findall("item"):
            second = item.find("second")
            items.append((int(item.findtext("first")), int(second.findtext("which")),
                          int(second.findtext("value"))))
        check(count == len(items), "options.cfg says %d items but has %d" % (count, len(items)))
        return items

    # -- the process ------------------------------------------------------

    def start(self, arguments=()):
        check(os.path.isfile(self.game), "the game was not built: %s" % self.game)
        self.process = subprocess.Popen(
            [self.game] + list(arguments), cwd=self.workdir, env=self.env,
            stdout=open(self.stdout_path, "w"), stderr=open(self.stderr_path, "w"),
            start_new_session=True)
        return self

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, timeout=30):
        """The exit code, or a failure if the game is still running."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.screenshot("still-running")
            fail("the game did not end within %d s" % timeout)

    def expect_exit(self, code, timeout=30):
        actual = self.wait_exit(timeout)
        check(actual == code, "the game ended with %s instead of %s; stderr:\n%s"
              % (actual, code, self.stderr()))

    def kill(self):
        """Stops the game (only this run's process) if it still runs."""
        if self.running():
            try:
                os.kill(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()
        return False

    # -- windows ----------------------------------------------------------

    def find_windows(self, title):
        """Visible windows with exactly this title that belong to this run."""
        out = xdotool("search", "--onlyvisible", "--name", "^%s$" % re.escape(title),
                      check_result=False)
        windows = [w for w in out.split() if w.strip()]
        mine = []
        for w in windows:
            pid = xdotool("getwindowpid", w, check_result=False).strip()
            if not pid or (self.process and pid == str(self.process.pid)):
                mine.append(w)
        return mine

    def wait_for_window(self, title=WINDOW_TITLE, timeout=60):
        """Waits until the game shows a window with this title; returns its id."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process is not None and not self.running():
                fail("the game ended with %s before showing '%s'; stderr:\n%s"
                     % (self.process.returncode, title, self.stderr()))
            windows = self.find_windows(title)
            if windows:
                self.window = windows[0]
                self.focus()
                return self.window
            time.sleep(0.2)
        self.screenshot("no-window")
        fail("no window titled '%s' within %d s" % (title, timeout))

    def geometry(self, window=None):
        """(x, y, width, height) of the window on the screen."""
        out = subprocess.run(["xwininfo", "-id", str(window or self.window)],
                             capture_output=True, text=True).stdout
        values = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            m = re.search(r"%s:\s+(-?\d+)" % re.escape(key), out)
            check(m is not None, "xwininfo did not report %s" % key)
            values[key] = int(m.group(1))
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
                values["Width"], values["Height"])

    def focus(self):
        xdotool("windowfocus", "--sync", self.window, check_result=False)

    # -- input ------------------------------------------------------------

    def settle(self, seconds=0.5):
        """Gives the game a few frames to react."""
        time.sleep(seconds)

    def key(self, *keys, delay_ms=60):
        """Presses and releases keys by X key name ("Escape", "space", "Left")."""
        self.focus()
        xdotool("key", "--delay", delay_ms, *keys)

    def key_down(self, key):
        self.focus()
        xdotool("keydown", key)

    def key_up(self, key):
        self.focus()
        xdotool("keyup", key)

    def type_text(self, text, delay_ms=60):
        self.focus()
        xdotool("type", "--delay", delay_ms, text)

    def move_mouse(self, x, y):
        """Moves the pointer to (x, y) inside the game's window, in a few
        steps so that the game sees motion events."""
        wx, wy, _, _ = self.geometry()
        xdotool("mousemove", "--sync", wx + x // 2, wy + y // 2)
        time.sleep(0.1)
        xdotool("mousemove", "--sync", wx + x, wy + y)
        time.sleep(0.2)

    def click(self, x, y, button=1):
        """Clicks at (x, y) inside the game's window."""
        self.move_mouse(x, y)
        xdotool("mousedown", button)
        time.sleep(0.15)
        xdotool("mouseup", button)
        time.sleep(0.15)

    def click_relative(self, fx, fy, button=1):
        """Clicks at a fraction of the window's size (0..1 in both)."""
        _, _, w, h = self.geometry()
        self.click(int(fx * w), int(fy * h), button)

    # -- pictures ---------------------------------------------------------

    def screenshot(self, label):
        """Saves the whole screen as a PNG in the run's folder; returns the path."""
        self.shots += 1
        path = os.path.join(self.root, "%02d-%s.png" % (self.shots, label))
        subprocess.run(["import", "-window", "root", path], capture_output=True, timeout=30)
        return path

    def window_screenshot(self, label):
        """The game's window only."""
        x, y, w, h = self.geometry()
        full = self.screenshot(label + "-screen")
        path = os.path.join(self.root, "%02d-%s.png" % (self.shots, label))
        subprocess.run(["convert", full, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", path],
                       capture_output=True, timeout=30)
        return path


def image_stats(path):
    """(mean, standard deviation) of an image's brightness, 0..1."""
    out = subprocess.run(["convert", path, "-colorspace", "Gray", "-format",
                          "%[fx:mean] %[fx:standard_deviation]", "info:"],
                         capture_output=True, text=True, timeout=30).stdout.split()
    check(len(out) == 2, "could not measure %s" % path)
    return float(out[0]), float(out[1])


def check_not_blank(path, what="the picture"):
    """The picture shows something: not one flat colour."""
    mean, deviation = image_stats(path)
    check(deviation > 0.01, "%s is one flat colour (mean %.3f): %s" % (what, mean, path))


def pixel(path, x, y):
    """(r, g, b) of one pixel, 0..255."""
    out = subprocess.run(["convert", path, "-format", "%%[pixel:p{%d,%d}]" % (x, y), "info:"],
                         capture_output=True, text=True, timeout=30).stdout
    m = re.search(r"\((\d+),(\d+),(\d+)", out)
    check(m is not None, "could not read pixel (%d, %d) of %s: %s" % (x, y, path, out))
    return tuple(int(v) for v in m.groups())
