"""The level editor with the mouse, as a designer meets it: Level Editor on
the main menu and Continue with no level chosen, a Cube from the prototype
list with Create, dragged to the right, a property set in its dialog, Save
Level, and the level file holds that element; then a play-test with F5 and
back to the editor. And a bundled level chosen from the list opens in the
editor with its pieces."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import GameRun, check, check_not_blank, run_cases  # noqa: E402
from test_firstplay import difference, open_menu, wait_for_change  # noqa: E402

# Centres as fractions of the window, from the layouts in code.
LEVEL_EDITOR_BUTTON = (0.45 + 0.25 / 2, 0.75 + 0.05 / 2)  # MainMenu/LevelEditorButton
# The level list the button opens: its Continue button, and its first row
# (the list sits at (0.45, 0.56); rows are about 22 pixels high at 768).
LEVELS_CONTINUE_BUTTON = (0.6 + 0.12 / 2, 0.9 + 0.05 / 2)  # LevelEditorLoadScreen/ContinueButton
FIRST_LEVEL_ROW = (0.45 + 0.1, 0.56 + 11 / 768.0 + 4 / 768.0)
# The item "Cube" of LevelEditor/PrototypeNames: the list starts at (0.02,
# 0.05) of the window and shows the prototypes in name order, one row of 13.25
# pixels (at 768 high) each; "BlueEmitter" and "Button" come before "Cube".
PROTOTYPE_ROW = 13.25 / 768
PROTOTYPES_BEFORE_CUBE = 2
CUBE_PROTOTYPE = (0.07, 0.068 + PROTOTYPE_ROW * PROTOTYPES_BEFORE_CUBE)
CREATE_BUTTON = (0.1, 0.575)  # LevelEditor/Create
SAVE_LEVEL_BUTTON = (0.1, 0.95)  # LevelEditor/SaveLevel
# In the property dialog (0.3, 0.5) of size (0.6, 0.4): its first property
# ("AffectedByGravity"), the value box and the Save button.
FIRST_PROPERTY = (0.37, 0.6)
VALUE_BOX = (0.66, 0.695)
SAVE_PROPERTY = (0.825, 0.695)


def element_block(level_text, name):
    """The stored text of the element of that name in a level file."""
    m = re.search(r"<first>%s</first>(.*?)</second>\s*</item>" % re.escape(name), level_text,
                  re.S)
    check(m is not None, "the level has no element %s:\n%s" % (name, level_text[:2000]))
    return m.group(1)


def double_click_relative(game, fx, fy):
    """Two quick clicks at a fraction of the window, as one double-click."""
    from harness import xdotool
    _, _, w, h = game.geometry()
    game.move_mouse(int(fx * w), int(fy * h))
    game.settle(0.3)
    xdotool("click", "--repeat", "2", "--delay", "80", "1")


def open_level_list(game, menu):
    """Level Editor on the main menu; returns the picture of the level list."""
    game.click_relative(*LEVEL_EDITOR_BUTTON)
    levels = wait_for_change(game, "levels", [menu], 0.04, timeout=20,
                             what="the list of levels to edit")
    check_not_blank(levels, "the list of levels to edit")
    return levels


def edit_a_listed_level(args):
    with GameRun("edit_a_listed_level", args) as game:
        menu = open_menu(game)
        levels = open_level_list(game, menu)
        # A new level first, for comparison: the editor's empty view.
        game.click_relative(*LEVELS_CONTINUE_BUTTON)
        empty = wait_for_change(game, "new_level", [menu, levels], 0.05, timeout=20,
                                what="the editor on a new level")
        game.key("Escape")
        back = wait_for_change(game, "menu_again", [empty], 0.05, timeout=20,
                               what="the main menu after the editor")

        # Back on the menu (its button works again); the first bundled
        # level, by a double-click on its row.
        levels = open_level_list(game, back)
        double_click_relative(game, *FIRST_LEVEL_ROW)
        # The row lights up at once (about 0.07 from the list); the editor
        # replaces the whole screen.
        opened = wait_for_change(game, "listed_level", [levels], 0.1, timeout=30,
                                 what="the editor on the chosen level")
        check_not_blank(opened, "the editor on the chosen level")
        check(difference(opened, empty) > 0.01,
              "the chosen level looks like an empty new one: %s" % opened)
        check(game.running(), "the game ended in the editor")
        game.key("Escape")
        game.settle(1.0)
        game.key("Escape")
        game.expect_exit(0)


def build_save_and_play(args):
    with GameRun("build_save_and_play", args) as game:
        menu = open_menu(game)
        levels = open_level_list(game, menu)
        # Nothing chosen: Continue opens the editor on a new level.
        game.click_relative(*LEVELS_CONTINUE_BUTTON)
        editor = wait_for_change(game, "editor", [menu, levels], 0.05, timeout=20,
                                 what="the level editor")
        check_not_blank(editor, "the level editor")

        game.click_relative(*CUBE_PROTOTYPE)
        game.settle(0.3)
        game.click_relative(*CREATE_BUTTON)
        game.settle(0.5)
        created = game.window_screenshot("created")
        check(difference(created, editor) > 0.005,
              "nothing appeared after Create: %s" % created)

        # The new cube stands in the middle of the view: drag it right.
        _, _, w, h = game.geometry()
        cx, cy = w // 2, h // 2
        game.move_mouse(cx, cy)
        game.key_down("ctrl")  # held keys must not disturb a drag
        game.key_up("ctrl")
        from harness import xdotool
        xdotool("mousedown", 1)
        for step in range(1, 6):
            game.move_mouse(cx + step * 24, cy)
        xdotool("mouseup", 1)
        game.settle(0.3)

        # Its dialog, by the right button: AffectedByGravity = 1.
        game.click(cx + 120, cy, button=3)
        game.settle(0.5)
        game.click_relative(*FIRST_PROPERTY)
        game.click_relative(*VALUE_BOX)
        game.key("End")
        game.key(*(["BackSpace"] * 6), delay_ms=40)
        game.type_text("1")
        game.click_relative(*SAVE_PROPERTY)
        game.settle(0.3)
        game.click_relative(*SAVE_LEVEL_BUTTON)
        game.settle(1.0)

        path = game.data_path("Levels", "untitled.level")
        deadline = time.time() + 10
        while not os.path.isfile(path) and time.time() < deadline:
            game.settle(0.5)
        check(os.path.isfile(path), "Save Level wrote no untitled.level")
        cube = element_block(game.read_data_file(os.path.join("Levels", "untitled.level")), "Cube")
        check("<ModelName>cube.mesh</ModelName>" in cube, "the cube lost its model:\n" + cube)
        check("<AffectedByGravity>1</AffectedByGravity>" in cube,
              "the property set in the dialog is not in the file:\n" + cube)
        x = float(re.search(r"<Position[^>]*>.*?<X>([-0-9.e+]+)</X>", cube, re.S).group(1))
        check(x > 5, "the cube was not dragged to the right (x = %s)" % x)

        # The checks' message after saving: OK closes it.
        game.key("Return")
        saved = game.window_screenshot("saved")

        # Play-test: F5 plays the level; Escape comes back to the editor.
        game.key("F5")
        playing = wait_for_change(game, "play-test", [saved], 0.05, timeout=30,
                                  what="the play-test")
        game.settle(1.0)
        game.key("Escape")
        back = wait_for_change(game, "back", [playing], 0.05, timeout=30,
                               what="the editor after the play-test")
        check(game.running(), "the game ended after the play-test")
        check_not_blank(back, "the editor after the play-test")

        # Nothing unsaved: Escape leaves the editor, and the menu the game.
        game.key("Escape")
        game.settle(1.0)
        game.key("Escape")
        game.expect_exit(0)


CASES = {
    "build_save_and_play": build_save_and_play,
    "edit_a_listed_level": edit_a_listed_level,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, __doc__))
