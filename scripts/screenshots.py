#!/usr/bin/env python3
"""Pictures of the bundled levels as a player sees them: for each level named,
the real game is started under the display in DISPLAY with a saved game on
that level, Continue is chosen, and after the given seconds (the player
standing at the start, or running right for them with --run) the window is
saved as <out>/<Level>.png. --close-signs closes the signs met on the run and
--strikes N swings the player's blade N times before the picture. With --editor the level is opened in the level
editor instead (main menu, Level Editor, its row, Continue) and saved as
<out>/<Level>-editor.png.

    xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" \\
        scripts/screenshots.py --build build --out shots LightworksLevel:3
"""

import argparse
import os
import shutil
import sys
import time
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import GameRun  # noqa: E402
from test_firstplay import open_menu, wait_for_change  # noqa: E402
from test_screens import CHOICE_CONTINUE_BUTTON, CONTINUE_MENU_BUTTON, ROW_HEIGHT, row, save_text  # noqa: E402
from test_editor import LEVEL_EDITOR_BUTTON, LEVELS_CONTINUE_BUTTON  # noqa: E402
from test_editor import FIRST_LEVEL_ROW  # noqa: E402

# Where a sign's close button stands in the window, as a share of its size.
SIGN_CLOSE_BUTTON = (0.630, 0.268)


def editor_row(build, level):
    """Where the level's row is in the editor's list: the game installs the
    bundled levels, listed by name whatever the case."""
    names = sorted((f[:-len(".level")] for f in os.listdir(os.path.join(build, "levels"))
                    if f.endswith(".level")), key=lambda n: (n.lower(), n))
    if level not in names:
        raise SystemExit("%s is not a bundled level (%s)" % (level, ", ".join(names)))
    return (FIRST_LEVEL_ROW[0], FIRST_LEVEL_ROW[1] + names.index(level) * ROW_HEIGHT)


def shoot_editor(build, out, level, seconds):
    args = argparse.Namespace(game=os.path.join(build, "brindlewick"), workdir=build,
                              scratch=tempfile.mkdtemp(prefix="bw-shots-"))
    with GameRun("shot-editor-" + level, args) as game:
        menu = open_menu(game)
        game.click_relative(*LEVEL_EDITOR_BUTTON)
        levels = wait_for_change(game, "levels", [menu], 0.04, timeout=20, what="the level list")
        game.click_relative(*editor_row(build, level))
        game.settle(0.5)
        game.click_relative(*LEVELS_CONTINUE_BUTTON)
        wait_for_change(game, "editor", [menu, levels], 0.1, timeout=30, what="the editor")
        game.settle(seconds)
        shot = game.window_screenshot(level + "-editor")
        shutil.copy(shot, os.path.join(out, level + "-editor.png"))
        game.kill()
    shutil.rmtree(args.scratch, ignore_errors=True)


def shoot(build, out, level, seconds, run, close_signs=False, strikes=0):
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
        # Signs open as the player walks into them and pause the game.
        if run:
            game.key_down("Right")
        if close_signs:
            # A sign opened on the way is closed by a click on its close
            # button, so the player runs on; the click does nothing in play.
            ends = time.monotonic() + seconds
            while time.monotonic() < ends:
                game.settle(min(0.3, max(0.0, ends - time.monotonic())))
                game.click_relative(*SIGN_CLOSE_BUTTON)
        else:
            game.settle(seconds)
        if run:
            game.key_up("Right")
        for _ in range(strikes):
            game.key("c")
            game.settle(0.15)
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
    parser.add_argument("--editor", action="store_true", help="open the levels in the editor")
    parser.add_argument("--close-signs", action="store_true",
                        help="close every sign the player walks into")
    parser.add_argument("--strikes", type=int, default=0,
                        help="strike this many times before the picture")
    parser.add_argument("levels", nargs="+", help="Level[:seconds], e.g. PrismLevel:4")
    options = parser.parse_args()
    os.makedirs(options.out, exist_ok=True)
    for wanted in options.levels:
        level, _, seconds = wanted.partition(":")
        if options.editor:
            shoot_editor(os.path.abspath(options.build), options.out, level, float(seconds or 3))
        else:
            shoot(os.path.abspath(options.build), options.out, level, float(seconds or 3),
                  options.run, options.close_signs, options.strikes)
    return 0


if __name__ == "__main__":
    sys.exit(main())
