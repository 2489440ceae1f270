"""First play: from the main menu into the tutorial with a new game and back
out, and a run that falls to its death, sees the game-over screen and
retries the level."""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import GameRun, check, check_not_blank, fail, image_stats, run_cases  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# Button and box centres as fractions of the window: position + half the
# size, as the screens lay them out.
NEW_GAME_BUTTON = (0.45 + 0.25 / 2, 0.51 + 0.05 / 2)  # MainMenu/NewGameButton
NAME_BOX = (0.45 + 0.4 / 2, 0.58 + 0.05 / 2)  # NewGame/TextBox
CONTINUE_BUTTON = (0.67 + 0.12 / 2, 0.8 + 0.05 / 2)  # NewGame/ContinueButton
RETRY_BUTTON = (0.6 + 0.07 / 2, 0.9 + 0.05 / 2)  # GameOver/Retry
END_LEVEL_QUIT_BUTTON = (0.45 + 0.07 / 2, 0.9 + 0.05 / 2)  # EndLevel/QuitButton
# The health read-out: the bottom left corner, (0.15, 0.1) of the window.
HEALTH_AREA = (0.0, 0.9, 0.15, 0.1)

# How long to stay in the tutorial, so that the frame rate the game logs
# when the level is left covers several seconds of play.
TUTORIAL_STAY = 10.0
FRAME_RATE_LINE = re.compile(r"Left TutorialLevel\.level after (\d+) frames in ([0-9.]+) s: "
                             r"([0-9.]+) frames per second, ([0-9.]+) in the slowest second")


def difference(a, b):
    """How different two pictures of the same size are: the root mean square
    of the pixel differences, 0 (same) to 1."""
    result = subprocess.run(["compare", "-metric", "RMSE", a, b, "null:"],
                            capture_output=True, text=True, timeout=60)
    m = re.search(r"\(([0-9.eE+-]+)\)", result.stderr)
    check(m is not None, "could not compare %s with %s: %s" % (a, b, result.stderr.strip()))
    return float(m.group(1))


def crop(game, path, area, label):
    """A part of a window picture, given as fractions (x, y, w, h)."""
    _, _, w, h = game.geometry()
    fx, fy, fw, fh = area
    out = os.path.join(game.root, "%s.png" % label)
    subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (fw * w, fh * h, fx * w, fy * h),
                    "+repage", out], capture_output=True, timeout=30)
    check(os.path.isfile(out), "could not crop %s" % path)
    return out


def wait_for_screen(game, label, like, unlike, timeout=20.0, what="the screen"):
    """Takes window pictures until one is nearer to the picture `like` than
    to every picture in `unlike`; returns its path. The game must keep
    running meanwhile."""
    deadline = time.time() + timeout
    while True:
        check(game.running(), "the game ended while waiting for %s; stderr:\n%s"
              % (what, game.stderr()))
        shot = game.window_screenshot(label)
        near = difference(shot, like)
        far = min(difference(shot, other) for other in unlike)
        if near < far:
            return shot
        if time.time() > deadline:
            fail("%s did not appear within %.0f s (difference %.3f to it, %.3f to the "
                 "others): %s" % (what, timeout, near, far, shot))
        game.settle(0.5)


def wait_for_change(game, label, before, threshold, timeout=20.0, what="the next screen"):
    """Takes window pictures until one differs from every picture in
    `before` by more than `threshold` (a button lit up under the pointer
    differs by about 0.02, another screen by 0.08 or more)."""
    deadline = time.time() + timeout
    while True:
        check(game.running(), "the game ended while waiting for %s; stderr:\n%s"
              % (what, game.stderr()))
        shot = game.window_screenshot(label)
        nearest = min(difference(shot, other) for other in before)
        if nearest > threshold:
            return shot
        if time.time() > deadline:
            fail("%s did not appear within %.0f s (difference %.3f): %s"
                 % (what, timeout, nearest, shot))
        game.settle(0.5)


def open_menu(game):
    """Starts the game and waits for the main menu; returns its picture."""
    game.start()
    game.wait_for_window()
    # The first frames may still be empty on a slow machine.
    deadline = time.time() + 30
    while image_stats(game.window_screenshot("menu"))[1] <= 0.01 and time.time() < deadline:
        check(game.running(), "the game ended before showing the menu; stderr:\n" + game.stderr())
        game.settle(0.5)
    game.settle(1.0)
    menu = game.window_screenshot("menu")
    check_not_blank(menu, "the main menu")
    return menu


def start_new_game(game, player, menu):
    """New Game, the player's name, Continue; returns the picture of the
    new-game screen with the name typed."""
    game.click_relative(*NEW_GAME_BUTTON)
    wait_for_change(game, "new-game", [menu], 0.05, timeout=15, what="the new-game screen")
    check(game.running(), "New Game ended the game")
    # The box holds "Player": empty it, then type the name.
    game.click_relative(*NAME_BOX)
    game.key("End")
    game.key(*(["BackSpace"] * 10), delay_ms=40)
    game.type_text(player)
    game.settle(0.5)
    named = game.window_screenshot("name")
    game.click_relative(*CONTINUE_BUTTON)
    return named


def check_health_shown(game, level_shot):
    """The read-out "Health: ..." sits in the bottom left corner: light text
    on the level, so that corner has some bright pixels and is not flat."""
    corner = crop(game, level_shot, HEALTH_AREA, "health-corner")
    _, deviation = image_stats(corner)
    check(deviation > 0.02, "the health read-out's corner is flat: %s" % corner)
    bright = subprocess.run(["convert", corner, "-colorspace", "Gray", "-threshold", "85%",
                             "-format", "%[fx:mean]", "info:"],
                            capture_output=True, text=True, timeout=30).stdout.strip()
    check(bright and float(bright) > 0.005,
          "no light text in the health read-out's corner (%s of it bright): %s"
          % (bright, corner))


def check_scenery_fills_view(path, what):
    """The level's background layers follow the camera and fill the view
    behind the play area: hardly any of the picture is left black."""
    dark = subprocess.run(["convert", path, "-colorspace", "Gray", "-threshold", "4%", "-negate",
                           "-format", "%[fx:mean]", "info:"],
                          capture_output=True, text=True, timeout=30).stdout.strip()
    check(dark != "", "could not measure %s" % path)
    check(float(dark) < 0.25, "%s is %.0f%% black: the background layers do not fill the view: %s"
          % (what, 100 * float(dark), path))


def frame_rate_lines(game):
    try:
        log = game.read_data_file("Ogre.log")
    except OSError:
        fail("Ogre.log was not written")
    return FRAME_RATE_LINE.findall(log)


def new_game_and_back(args):
    """New Game, a name, Continue: the tutorial is shown with the health
    read-out; Escape returns to the menu and Escape there ends the game with
    0. The frame rate of the tutorial is read from the log."""
    with GameRun("new_game_and_back", args) as game:
        menu = open_menu(game)
        named = start_new_game(game, "Tess", menu)
        entered = time.time()
        wait_for_change(game, "tutorial", [menu, named], 0.1, timeout=30, what="the tutorial")
        check(os.path.isfile(game.data_path("Levels", "TutorialLevel.level")),
              "the tutorial was not installed into the levels folder")
        game.settle(2.0)
        level = game.window_screenshot("tutorial")
        check_not_blank(level, "the tutorial")
        check(difference(level, menu) > 0.05, "the tutorial looks like the main menu: %s" % level)
        check_health_shown(game, level)

        # Stand at the start for a while: the frame rate below covers it.
        game.settle(max(0.0, TUTORIAL_STAY - (time.time() - entered)))
        check(game.running(), "the game ended in the tutorial; stderr:\n" + game.stderr())
        game.key("Escape")
        wait_for_screen(game, "menu-again", menu, [level], timeout=15,
                        what="the main menu after the level")
        game.key("Escape")
        game.expect_exit(0)

        lines = frame_rate_lines(game)
        check(len(lines) == 1, "Ogre.log should say once how the tutorial ran, not %d times"
              % len(lines))
        frames, seconds, rate = int(lines[0][0]), float(lines[0][1]), float(lines[0][2])
        slowest = float(lines[0][3])
        check(0 < slowest <= rate + 1,
              "the slowest second (%.1f frames) cannot beat the average (%.1f)" % (slowest, rate))
        check(frames > 0 and seconds >= TUTORIAL_STAY / 2,
              "the tutorial ran %d frames in %.1f s" % (frames, seconds))
        print("Tutorial under the test display: %d frames in %.1f s, %.1f frames per second, "
              "%.1f in the slowest second" % (frames, seconds, rate, slowest))


def build_stand_in_tutorial(game, folder):
    """A stand-in tutorial from tests/e2e/<folder>, written by our level builder."""
    builder = os.environ.get("BW_LEVELBUILDER", "")
    check(builder and os.path.isfile(builder),
          "BW_LEVELBUILDER does not name the built level builder ('%s')" % builder)
    out = os.path.join(game.root, folder)
    text = os.path.join(HERE, folder, "TutorialLevel.level.txt")
    result = subprocess.run([builder, out, text], capture_output=True, text=True, timeout=60)
    check(result.returncode == 0, "the level builder failed: %s" % result.stderr.strip())
    with open(os.path.join(out, "TutorialLevel.level"), encoding="utf-8") as f:
        return f.read()


def fall_and_retry(args):
    """A tutorial whose start is a short ledge over nothing: standing still is
    safe; walking off falls below the death height and the game-over screen
    appears, where Escape does nothing; Retry shows the level again."""
    with GameRun("fall_and_retry", args) as game:
        # The game installs its own tutorial only where there is none.
        level_text = build_stand_in_tutorial(game, "fall_level")
        game.write_data_file(os.path.join("Levels", "TutorialLevel.level"), level_text)
        menu = open_menu(game)
        named = start_new_game(game, "Faller", menu)
        wait_for_change(game, "level", [menu, named], 0.1, timeout=30, what="the level")
        game.settle(2.0)
        start = game.window_screenshot("start")
        check_not_blank(start, "the level")
        check_scenery_fills_view(start, "the level")
        check(game.read_data_file(os.path.join("Levels", "TutorialLevel.level")) == level_text,
              "the game replaced the level in the levels folder")

        # Off the ledge to the right.
        game.key_down("Right")
        try:
            over = wait_for_screen(game, "game-over", menu, [start], timeout=15,
                                   what="the game-over screen")
        finally:
            game.key_up("Right")
        check_not_blank(over, "the game-over screen")
        check(difference(over, menu) > 0.01, "the game-over screen is the main menu: %s" % over)
        # Only the buttons leave the game-over screen.
        game.key("Escape")
        game.settle(1.5)
        check(game.running(), "Escape on the game-over screen ended the game")
        still = game.window_screenshot("still-game-over")
        check(difference(still, over) < min(difference(still, start), difference(still, menu)),
              "Escape left the game-over screen: %s" % still)

        game.click_relative(*RETRY_BUTTON)
        wait_for_screen(game, "retried", start, [over, menu], timeout=20,
                        what="the level after Retry")
        # Back on the ledge, standing: the level stays.
        game.settle(2.0)
        again = game.window_screenshot("retried-later")
        check(difference(again, start) < difference(again, over),
              "after Retry the level did not stay: %s" % again)
        check_scenery_fills_view(again, "the level after Retry")

        game.key("Escape")
        wait_for_screen(game, "menu-again", menu, [again, over], timeout=15,
                        what="the main menu after the level")
        game.key("Escape")
        game.expect_exit(0)


FINISHED_LINE = re.compile(r"Finished TutorialLevel\.level in (\d+):(\d\d), par (\d+):(\d\d)")


def finish_level(args):
    """A tutorial with its exit a few steps from the start and a par time:
    running right with the arrow key finishes it, the end-of-level screen
    appears, the game says it showed the time beside the par, the best time
    goes into the level file, and Quit leads back to the main menu."""
    with GameRun("finish_level", args) as game:
        level_text = build_stand_in_tutorial(game, "finish_level")
        game.write_data_file(os.path.join("Levels", "TutorialLevel.level"), level_text)
        menu = open_menu(game)
        named = start_new_game(game, "Finisher", menu)
        wait_for_change(game, "level", [menu, named], 0.1, timeout=30, what="the level")
        game.settle(2.0)
        start = game.window_screenshot("start")
        check_not_blank(start, "the level")

        game.key_down("Right")
        try:
            end = wait_for_screen(game, "end-of-level", menu, [start], timeout=20,
                                  what="the end-of-level screen")
        finally:
            game.key_up("Right")
        check_not_blank(end, "the end-of-level screen")
        check(difference(end, menu) > 0.01, "the end-of-level screen is the main menu: %s" % end)

        found = FINISHED_LINE.findall(game.read_data_file("Ogre.log"))
        check(len(found) == 1, "Ogre.log should say once that the level was finished with its "
              "par time, not %d times" % len(found))
        minutes, seconds, par_minutes, par_seconds = (int(x) for x in found[0])
        check((minutes, seconds) <= (0, 10), "a run of a few steps took %d:%02d" % (minutes, seconds))
        check((par_minutes, par_seconds) == (0, 30), "the par shown is %d:%02d, not the level's 0:30"
              % (par_minutes, par_seconds))
        check("Finisher" in game.read_data_file(os.path.join("Levels", "TutorialLevel.level")),
              "the best time was not written into the level file")

        game.click_relative(*END_LEVEL_QUIT_BUTTON)
        wait_for_screen(game, "menu-again", menu, [end, start], timeout=20,
                        what="the main menu after Quit")
        game.key("Escape")
        game.expect_exit(0)


CASES = {
    "new_game_and_back": new_game_and_back,
    "fall_and_retry": fall_and_retry,
    "finish_level": finish_level,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, __doc__))
