"""The saved-game and level choice screens and the credits, through the real
game with the mouse: Continue a saved game, Load Game and play a chosen
level, and the credits with Escape back to the menu."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (GameRun, check, check_not_blank, fail, image_stats, run_cases,  # noqa: E402
                     xdotool)
from test_firstplay import difference, open_menu, wait_for_change, wait_for_screen  # noqa: E402

# Button centres as fractions of the window: position + half the size.
CONTINUE_MENU_BUTTON = (0.45 + 0.25 / 2, 0.59 + 0.05 / 2)  # MainMenu/ContinueButton
LOAD_MENU_BUTTON = (0.45 + 0.25 / 2, 0.67 + 0.05 / 2)  # MainMenu/LoadGameButton
CREDITS_MENU_BUTTON = (0.45 + 0.17 / 2, 0.83 + 0.05 / 2)  # MainMenu/CreditsButton
CHOICE_CONTINUE_BUTTON = (0.6 + 0.12 / 2, 0.9 + 0.05 / 2)  # <Screen>/ContinueButton
# The list (0.45, 0.52) of size (0.4, 0.3): its rows are about 22 pixels
# high at 1024 x 768, starting a few pixels below its top edge.
LIST_LEFT, LIST_TOP = 0.45, 0.52
ROW_HEIGHT = 22 / 768.0


def row(index):
    """The centre of the list's row (0 = first) as window fractions."""
    return (LIST_LEFT + 0.1, LIST_TOP + (index + 0.5) * ROW_HEIGHT + 4 / 768.0)


# A saved game as the game writes it (Boost's XML archive of a Game with no
# pickups), for the test to start from.
SAVE_TEMPLATE = """<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<!DOCTYPE boost_serialization>
<boost_serialization signature="serialization::archive" version="18">
<Game class_id="0" tracking_level="0" version="0">
\t<CurrentLevelFilename>@LEVEL@</CurrentLevelFilename>
\t<PlayerName>@PLAYER@</PlayerName>
\t<Collectables class_id="1" tracking_level="0" version="0">
\t\t<count>0</count>
\t\t<item_version>1</item_version>
\t</Collectables>
</Game>
</boost_serialization>
"""


def save_text(player, level):
    return SAVE_TEMPLATE.replace("@LEVEL@", level).replace("@PLAYER@", player)


def left_level_lines(game):
    log = game.read_data_file("Ogre.log")
    return re.findall(r"Left (\S+\.level) after (\d+) frames", log)


def play_and_leave(game, shots_before, level_name, label):
    """Waits for the level, walks right a little, leaves it with Escape and
    checks from the log that this level was the one played."""
    level = wait_for_change(game, label, shots_before, 0.1, timeout=30, what=level_name)
    game.settle(2.0)
    level = game.window_screenshot(label + "-shown")
    check_not_blank(level, level_name)
    game.key_down("Right")
    game.settle(1.0)
    game.key_up("Right")
    game.settle(0.5)
    walked = game.window_screenshot(label + "-walked")
    check(difference(walked, level) > 0.003,
          "the view did not change while the player ran right: %s" % walked)
    game.key("Escape")
    return level


def continue_by_mouse(args):
    """A saved game on the tower level: Continue, click its row, Continue:
    the tower is played (Ogre.log names it when it is left), and Escape
    brings back the menu."""
    files = {os.path.join("Saves", "Tess.sav"): save_text("Tess", "TowerLevel.level")}
    with GameRun("continue_by_mouse", args, files=files) as game:
        menu = open_menu(game)
        game.click_relative(*CONTINUE_MENU_BUTTON)
        choice = wait_for_change(game, "continue-screen", [menu], 0.03, timeout=15,
                                 what="the continue-game screen")
        game.click_relative(*row(0))
        game.settle(0.5)
        selected = game.window_screenshot("selected")
        check(difference(selected, choice) > 0.002,
              "clicking the saved game did not mark it: %s" % selected)
        game.click_relative(*CHOICE_CONTINUE_BUTTON)
        level = play_and_leave(game, [menu, choice, selected], "the tower level", "tower")
        wait_for_screen(game, "menu-again", menu, [level], timeout=15,
                        what="the main menu after the level")
        game.key("Escape")
        game.expect_exit(0)
        left = left_level_lines(game)
        check([name for name, _ in left] == ["TowerLevel.level"],
              "the game played %s instead of the saved TowerLevel.level" % left)
        check(game.read_data_file(os.path.join("Saves", "Tess.sav")).count("TowerLevel.level") == 1,
              "the save no longer names the tower level")


def load_game_and_play(args):
    """Load Game, the saved game, then the first level of the list (the
    caverns, in name order): the caverns are played within that save."""
    files = {os.path.join("Saves", "Uma.sav"): save_text("Uma", "TutorialLevel.level")}
    with GameRun("load_game_and_play", args, files=files) as game:
        menu = open_menu(game)
        game.click_relative(*LOAD_MENU_BUTTON)
        saves = wait_for_change(game, "load-game", [menu], 0.03, timeout=15,
                                what="the load-game screen")
        game.click_relative(*row(0))
        game.settle(0.5)
        game.click_relative(*CHOICE_CONTINUE_BUTTON)
        game.settle(1.0)
        levels = game.window_screenshot("load-level")
        check(game.running(), "choosing the save ended the game; stderr:\n" + game.stderr())
        # The level list has three rows where the save list had one.
        check(difference(levels, saves) > 0.002, "the load-level screen did not come: %s" % levels)
        game.click_relative(*row(0))
        game.settle(0.5)
        game.click_relative(*CHOICE_CONTINUE_BUTTON)
        level = play_and_leave(game, [menu, saves, levels], "the caverns", "caverns")
        wait_for_screen(game, "menu-again", menu, [level], timeout=15,
                        what="the main menu after the level")
        game.key("Escape")
        game.expect_exit(0)
        left = left_level_lines(game)
        check([name for name, _ in left] == ["CavernsLevel.level"],
              "the game played %s instead of CavernsLevel.level" % left)


def credits_and_escape(args):
    """Credits: after a few seconds light lines rise over a dark screen, and
    they move; Escape brings the menu back at once."""
    with GameRun("credits_and_escape", args) as game:
        menu = open_menu(game)
        game.click_relative(*CREDITS_MENU_BUTTON)
        wait_for_change(game, "credits", [menu], 0.05, timeout=15, what="the credits")
        # The first heading enters at the bottom and is a third up after 3 s.
        game.settle(3.0)
        first = game.window_screenshot("credits-rising")
        mean, deviation = image_stats(first)
        check(mean < 0.2, "the credits screen is not dark (mean %.3f): %s" % (mean, first))
        check(deviation > 0.01, "no credits are shown: %s" % first)
        game.settle(1.5)
        later = game.window_screenshot("credits-later")
        check(difference(first, later) > 0.005, "the credits do not scroll: %s" % later)
        check(game.running(), "the credits ended the game")
        game.key("Escape")
        wait_for_screen(game, "menu-again", menu, [later], timeout=10,
                        what="the main menu after the credits")
        game.key("Escape")
        game.expect_exit(0)


def pointer_back_from_outside_the_window(args):
    """A drag that leaves the window (the button held, so the game still
    hears the pointer out there) and a click back inside: the menu's cursor
    is where the pointer is, and the click opens the button under it. The
    cursor used to stop at the window's edge and stay that far off after."""
    with GameRun("pointer_back_from_outside_the_window", args) as game:
        menu = open_menu(game)
        wx, wy, w, h = game.geometry()
        game.move_mouse(w // 2, h // 3)
        for _ in range(3):
            xdotool("mousedown", 1)
            for step in range(1, 6):
                xdotool("mousemove", "--sync", wx + w // 2 + step * (w // 2 + 150) // 5,
                        wy + h // 3 + step * (2 * h // 3 + 120) // 5)
                time.sleep(0.05)
            xdotool("mouseup", 1)
            time.sleep(0.2)
            game.move_mouse(w // 3, h // 4)
        game.click_relative(*CREDITS_MENU_BUTTON)
        wait_for_change(game, "credits", [menu], 0.05, timeout=15,
                        what="the credits, clicked after the pointer came back into the window")
        game.key("Escape")
        game.settle(1.0)
        game.key("Escape")
        game.expect_exit(0)


CASES = {
    "continue_by_mouse": continue_by_mouse,
    "load_game_and_play": load_game_and_play,
    "credits_and_escape": credits_and_escape,
    "pointer_back_from_outside_the_window": pointer_back_from_outside_the_window,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, __doc__))
