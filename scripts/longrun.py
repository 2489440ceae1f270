"""What the long runs of the real game share (scripts/soak and
scripts/start_many): the end-to-end harness, a private X display when there
is none, core dumps, busy loops as load, the game's memory and the figures
they print as "name value unit" lines."""

import argparse
import glob
import os
import resource
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import harness  # noqa: E402,F401  (re-exported for the scripts)


def add_game_arguments(parser, scratch_name):
    """--game, --workdir and --scratch, defaulting to the build folder."""
    build = os.path.join(ROOT, "build")
    parser.add_argument("--game", default=os.path.join(build, "brindlewick"),
                        help="the brindlewick executable (default: build/brindlewick)")
    parser.add_argument("--workdir", default=build,
                        help="the game's working folder with plugins.cfg and resources.cfg")
    parser.add_argument("--scratch", default=os.path.join(build, scratch_name),
                        help="where the throw-away data folders, logs and pictures go")


def figure(name, value, unit):
    """One result line: name value unit."""
    if isinstance(value, float):
        value = "%.2f" % value
    print("%s %s %s" % (name, value, unit), flush=True)


def note(text):
    print("# " + text, flush=True)


class PrivateDisplay:
    """An Xvfb of our own when DISPLAY is not set (as ./test's), stopped at
    the end; with DISPLAY set it does nothing."""

    def __init__(self, log_path):
        self.log_path = log_path
        self.process = None

    def __enter__(self):
        if os.environ.get("DISPLAY"):
            return self
        display = 99
        while os.path.exists("/tmp/.X%d-lock" % display) or \
                os.path.exists("/tmp/.X11-unix/X%d" % display):
            display += 1
        os.makedirs(os.path.dirname(self.log_path), exist_ok=True)
        self.process = subprocess.Popen(
            ["Xvfb", ":%d" % display, "-screen", "0", "1280x1024x24", "+extension", "GLX",
             "-nolisten", "tcp", "-noreset"],
            stdout=open(self.log_path, "w"), stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.time() + 10
        while not os.path.exists("/tmp/.X11-unix/X%d" % display):
            if self.process.poll() is not None or time.time() > deadline:
                self.__exit__()
                sys.exit("The display did not start (Xvfb :%d); see %s" % (display, self.log_path))
            time.sleep(0.1)
        os.environ["DISPLAY"] = ":%d" % display
        note("started Xvfb on :%d" % display)
        return self

    def __exit__(self, *exc):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return False


def enable_core_dumps(workdir):
    """Raises the core size limit as far as allowed (the game inherits it)
    and says where a core of the game would go: a folder (the game's working
    folder for a plain pattern), or None when the pattern pipes to a program,
    which then keeps it."""
    _, hard = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))
    try:
        with open("/proc/sys/kernel/core_pattern") as f:
            pattern = f.read().strip()
    except OSError:
        pattern = "core"
    limit = "unlimited" if hard == resource.RLIM_INFINITY else "%d bytes" % hard
    if pattern.startswith("|"):
        program = pattern[1:].split()[0] if pattern[1:].split() else ""
        state = "present" if os.path.exists(program) else "MISSING: cores are lost"
        note("core dumps: limit %s; core_pattern pipes to %s (%s); crashes are still "
             "caught by their signal" % (limit, program, state))
        return None, pattern
    folder = os.path.dirname(pattern) if os.path.isabs(pattern) else workdir
    note("core dumps: limit %s; core_pattern '%s' puts them in %s" % (limit, pattern, folder))
    return folder, pattern


def cores_since(folder, since):
    """Core files in the folder written after the time since."""
    if not folder:
        return []
    found = []
    for path in glob.glob(os.path.join(folder, "core*")):
        try:
            if os.path.isfile(path) and os.path.getmtime(path) >= since - 1:
                found.append(path)
        except OSError:
            pass
    return sorted(found)


def backtrace_of_core(game, core, out_path):
    """Every thread's stack from a core, by gdb in batch mode; the text."""
    if shutil.which("gdb") is None:
        return "(gdb is not installed)"
    result = subprocess.run(["gdb", "-batch", "-nx", "-ex", "bt", "-ex", "thread apply all bt",
                             game, core], capture_output=True, text=True, timeout=300)
    text = result.stdout + result.stderr
    with open(out_path, "w") as f:
        f.write(text)
    return text


def backtrace_of_process(pid, out_path):
    """Every thread's stack of a running (hanging) process."""
    if shutil.which("gdb") is None:
        return "(gdb is not installed)"
    result = subprocess.run(["gdb", "-batch", "-nx", "-p", str(pid), "-ex",
                             "thread apply all bt"], capture_output=True, text=True, timeout=300)
    text = result.stdout + result.stderr
    with open(out_path, "w") as f:
        f.write(text)
    return text


class Load:
    """Busy loops, one per core by default, for as long as it is open."""

    def __init__(self, count):
        self.count = count
        self.processes = []

    def __enter__(self):
        for _ in range(self.count):
            self.processes.append(subprocess.Popen(
                [sys.executable, "-c", "while True: pass"], start_new_session=True))
        return self

    def __exit__(self, *exc):
        for p in self.processes:
            if p.poll() is None:
                p.kill()
            p.wait()
        return False


def rss_kib(pid):
    """The resident set of the process in KiB, or None once it is gone."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def game_args(game, workdir, scratch):
    """What harness.GameRun expects from the command line."""
    return argparse.Namespace(game=game, workdir=workdir, scratch=scratch)
