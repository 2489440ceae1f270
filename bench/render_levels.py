#!/usr/bin/env python3
"""How fast the game draws each bundled level through its whole play-through:
for every level with a play script in tests/ingame/playthroughs, the real
game plays it in its window (brindlewick --play, 1/60 s of play a frame, the
window at 1024 x 768, shadows as --shadows sets them) and this prints, per
level, the average frame rate and the rate of the slowest one-second window,
as `name value unit` lines.

    xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" \\
        bench/render_levels.py --build build [TutorialLevel ...]

Each level is played in a data folder of its own, thrown away afterwards.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from harness import DATA_SUBFOLDER, OGRE_CFG  # noqa: E402
from test_scripted_play import RESULT  # noqa: E402

SCRIPTS = os.path.join(SOURCE, "tests", "ingame", "playthroughs")


def play(build, level, runs_root, shadows):
    xdg = tempfile.mkdtemp(prefix="bw-render-", dir=runs_root)
    data = os.path.join(xdg, DATA_SUBFOLDER)
    os.makedirs(data)
    with open(os.path.join(data, "ogre.cfg"), "w") as f:
        f.write(OGRE_CFG)
    if shadows:
        with open(os.path.join(data, "graphics.cfg"), "w") as f:
            f.write("Shadows = %s\n" % shadows)
    env = dict(os.environ, XDG_DATA_HOME=xdg, ALSOFT_DRIVERS="null")
    run = subprocess.run([os.path.join(build, "brindlewick"), "--play",
                          os.path.join(build, "levels", level + ".level"), "--script",
                          os.path.join(SCRIPTS, level + ".txt"), "--close-signs"],
                         cwd=build, env=env, capture_output=True, text=True, timeout=600)
    shutil.rmtree(xdg, ignore_errors=True)
    found = RESULT.search(run.stdout)
    if not found:
        raise SystemExit("%s: no result (exit %d)\n%s%s" % (level, run.returncode, run.stdout,
                                                           run.stderr))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build folder")
    parser.add_argument("--shadows", choices=["automatic", "full", "simple", "off"],
                        help="the graphics.cfg shadow setting to play with (default: none "
                        "written, so automatic)")
    parser.add_argument("levels", nargs="*", help="levels to play (default: all)")
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        raise SystemExit("no DISPLAY: run under xvfb-run (see --help)")
    build = os.path.abspath(options.build)
    levels = options.levels or sorted(name[:-len(".txt")] for name in os.listdir(SCRIPTS)
                                      if name.endswith(".txt"))
    runs_root = tempfile.mkdtemp(prefix="bw-render-levels-")
    worst = None
    try:
        for level in levels:
            found = play(build, level, runs_root, options.shadows)
            average, slowest = float(found.group("average")), float(found.group("slowest"))
            print("%s_fps_average %.1f frames/s" % (level, average))
            print("%s_fps_slowest_second %.1f frames/s" % (level, slowest))
            print("%s_end %s after %s s" % (level, found.group("reason"), found.group("time")))
            sys.stdout.flush()
            worst = slowest if worst is None else min(worst, slowest)
    finally:
        shutil.rmtree(runs_root, ignore_errors=True)
    if worst is not None:
        print("all_levels_fps_slowest_second %.1f frames/s" % worst)


if __name__ == "__main__":
    main()
