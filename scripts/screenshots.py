#!/usr/bin/env python3
"""Pictures of the bundled levels as a player sees them: for each level named,
the real game is started under the display in DISPLAY with a saved game on
that level, Continue is chosen, and after the given seconds (the player
standing at the start, or running right for them with --run) the window is
saved as <out>/<Level>.png.

    xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" \\
        scripts/screenshots.py --build build --out shots LightworksLevel:3
"""

import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import GameRun  # noqa: E402
from test_firstplay import open_menu, wait_for_change  # noqa: E402
from test_screens import CHOICE_CONTINUE_BUTTON, CONTINUE_MENU_BUTTON, row, save_text  # noqa: E402


def shoot(build, out, level, seconds, run):
    args = argparse.Namespace(game=os.path.join(build, "brindlewick"), workdir=build,
                              scratch=tempfile.mkdtemp(prefix="bw-shots-"))
    files = {os.path.join("Saves", "Shot.sav"): save_text("Shot", level + ".level")}
    with GameRun("shot-" + level, args, files=files) as game:
        menu = open_menu(game)
        game.click_relative(*CONTINUE_MENU_BUTTON)
        saves = wait_for_change(game, "saves", [menu], 0.03, timeout=15, what="the saves")
        game.click_relative(*row(0))
        game.settle(0.5)
        game.click_relative(*CHOICE_CONTINUE_BUTTON)
        wait_for_change(game, "level", [menu, saves], 0.1, timeout=30, what=level)
        # Signs open as the player walks into them: Return closes them.
        if run:
            game.key_down("Right")
        game.settle(seconds)
        if run:
            game.key_up("Right")
        shot = game.window_screenshot(level)
        shutil.copy(shot, os.path.join(out, level + ".png"))
        game.kill()
    shutil.rmtree(args.scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build folder")
    parser.add_argument("--out", default="screenshots", help="where the pictures go")
    parser.add_argument("--run", action="store_true", help="run right while waiting")
    parser.add_argument("levels", nargs="+", help="Level[:seconds], e.g. PrismLevel:4")
    options = parser.parse_args()
    os.makedirs(options.out, exist_ok=True)
    for wanted in options.levels:
        level, _, seconds = wanted.partition(":")
        shoot(os.path.abspath(options.build), options.out, level, float(seconds or 3),
              options.run)
    return 0


if __name__ == "__main__":
    sys.exit(main())
