"""Start and stop of the game: the window, the main menu, the options file
and the data folders."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (DEFAULT_BINDINGS, ERROR_CAPTION, WINDOW_TITLE, GameRun, check, check_not_blank,  # noqa: E402
                     run_cases)

# Where the first screen's Quit button sits, as fractions of the window.
QUIT_BUTTON = (0.515, 0.935)


def check_data_folders(game):
    for sub in ("Saves", "Levels", "Elements"):
        check(os.path.isdir(game.data_path(sub)), "the data folder has no '%s' folder" % sub)


def fresh_start_escape(args):
    """First start with an empty data folder (but a ready ogre.cfg): the
    window opens on the menu, Escape ends the game normally and the options
    are written with the defaults."""
    with GameRun("fresh_start_escape", args) as game:
        check(not os.path.exists(game.data_path("options.cfg")), "scratch folder not fresh")
        game.start()
        window = game.wait_for_window()
        check(not game.find_windows("Default Title"), "a window titled 'Default Title' appeared")
        game.settle(1.5)
        check_not_blank(game.window_screenshot("menu"), "the main menu")
        game.key("Escape")
        game.expect_exit(0)
        check(window, "no window")
        bindings = game.read_options()
        check(len(bindings) == 15, "options.cfg has %d items, not 15" % len(bindings))
        check(bindings[0] == (0, 0, 1), "the first item is %s, not Quit on Escape" % (bindings[0],))
        check(bindings == DEFAULT_BINDINGS, "options.cfg differs from the defaults: %s" % bindings)
        check_data_folders(game)
        for log in ("Ogre.log", "CEGUI.log"):
            check(os.path.isfile(game.data_path(log)), "%s is not in the data folder" % log)
        check(not os.path.exists(os.path.join(args.workdir, "CEGUI.log")) or
              os.path.getmtime(os.path.join(args.workdir, "CEGUI.log")) <
              os.path.getmtime(game.data_path("CEGUI.log")) - 60,
              "CEGUI.log was written into the working folder")


def malformed_options(args):
    """A broken options.cfg: the game starts and quits normally, the file is
    kept as options.cfg.bad and the log names it."""
    broken = "<?xml version=\"1.0\"?>\n<boost_serialization><GameOptions>jump=space\n"
    with GameRun("malformed_options", args, files={"options.cfg": broken}) as game:
        game.start()
        game.wait_for_window()
        game.settle(1.0)
        game.key("Escape")
        game.expect_exit(0)
        check(os.path.isfile(game.data_path("options.cfg.bad")), "options.cfg.bad is missing")
        check(game.read_data_file("options.cfg.bad") == broken,
              "options.cfg.bad does not hold the player's file")
        check(game.read_options() == DEFAULT_BINDINGS, "options.cfg does not hold the defaults")
        log = game.read_data_file("Ogre.log")
        check("options.cfg" in log and "default key bindings" in log,
              "Ogre.log does not say what happened to options.cfg")
        check_data_folders(game)


def custom_quit_key(args):
    """A player's options.cfg is used: with Quit on Q, Escape does nothing and
    Q ends the game; the file is written back as it was read."""
    items = [(0, 0, 0x10), (3, 2, 0)]
    xml = ['<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>',
           '<!DOCTYPE boost_serialization>',
           '<boost_serialization signature="serialization::archive" version="18">',
           '<GameOptions class_id="0" tracking_level="0" version="0">',
           '<KeyBindings class_id="1" tracking_level="0" version="0">',
           '<count>%d</count>' % len(items), '<item_version>0</item_version>']
    for i, (action, which, value) in enumerate(items):
        attrs = ' class_id="2" tracking_level="0" version="0"' if i == 0 else ''
        attrs2 = ' class_id="3" tracking_level="0" version="0"' if i == 0 else ''
        xml.append('<item%s><first>%d</first><second%s><which>%d</which><value>%d</value>'
                   '</second></item>' % (attrs, action, attrs2, which, value))
    xml += ['</KeyBindings>', '</GameOptions>', '</boost_serialization>', '']
    with GameRun("custom_quit_key", args, files={"options.cfg": "\n".join(xml)}) as game:
        game.start()
        game.wait_for_window()
        game.settle(1.0)
        game.key("Escape")
        game.settle(1.0)
        check(game.running(), "Escape ended the game although Quit is bound to Q")
        game.key("q")
        game.expect_exit(0)
        check(game.read_options() == items, "options.cfg changed: %s" % game.read_options())


def quit_button(args):
    """A mouse click on the menu's Quit button ends the game normally."""
    with GameRun("quit_button", args) as game:
        game.start()
        game.wait_for_window()
        game.settle(1.5)
        game.click_relative(*QUIT_BUTTON)
        game.expect_exit(0, timeout=20)
        check(len(game.read_options()) == 15, "options.cfg was not written")


def refused_ogre_cfg(args):
    """An ogre.cfg with an option the render system does not know opens the
    configuration dialog instead of ending the game; closing the dialog
    without a choice ends the game with 1."""
    bad = "Render System=OpenGL Rendering Subsystem\n\n[OpenGL Rendering Subsystem]\n" \
          "Colour Depth=32\nFull Screen=No\nVideo Mode=1024 x 768\n"
    with GameRun("refused_ogre_cfg", args, ogre_cfg=bad) as game:
        game.start()
        dialog = game.wait_for_window("Rendering Settings", timeout=60)
        check(not game.find_windows(WINDOW_TITLE), "the game window opened without a setting")
        game.screenshot("config-dialog")
        # The dialog's Cancel button: left of Accept at the bottom right.
        _, _, w, h = game.geometry(dialog)
        # The dialog may still be laying out its buttons when it appears:
        # click again if the first one came too early.
        game.settle(1.0)
        for _ in range(3):
            game.click(w - 124, h - 28)
            for _ in range(25):
                if not game.running():
                    break
                game.settle(0.2)
            if not game.running():
                break
        game.expect_exit(1, timeout=20)
        check("exception has occured" not in game.stderr(),
              "cancelling the dialog showed an error:\n" + game.stderr())
        check(game.read_data_file("ogre.cfg.bad") == bad, "the refused ogre.cfg was not kept")
        check("ogre.cfg" in game.read_data_file("Ogre.log"),
              "Ogre.log does not say why the settings were ignored")


def no_display(args):
    """Without an X display the game says so and ends with 1 (no crash)."""
    with GameRun("no_display", args, env={"DISPLAY": ""}) as game:
        game.start()
        game.expect_exit(1, timeout=30)
        err = game.stderr()
        check(ERROR_CAPTION in err and "X display" in err,
              "the game did not explain the missing display:\n" + err)


def data_folder_cannot_be_made(args):
    """A data folder that cannot be created is a fatal error: the error box
    names the folder, OK ends the game with 1."""
    with GameRun("data_folder_cannot_be_made", args) as game:
        blocker = os.path.join(game.root, "not-a-folder")
        with open(blocker, "w") as f:
            f.write("a file where the data folder should go\n")
        game.env["XDG_DATA_HOME"] = blocker
        game.start()
        game.wait_for_window(ERROR_CAPTION, timeout=30)
        check_not_blank(game.screenshot("error-box"), "the error box")
        check(game.running(), "the game ended before the error box was answered")
        game.key("Return")
        game.expect_exit(1, timeout=20)
        check("Could not create the folder" in game.stderr() and blocker in game.stderr(),
              "the error does not name the folder:\n" + game.stderr())


CASES = {
    "fresh_start_escape": fresh_start_escape,
    "malformed_options": malformed_options,
    "custom_quit_key": custom_quit_key,
    "quit_button": quit_button,
    "refused_ogre_cfg": refused_ogre_cfg,
    "no_display": no_display,
    "data_folder_cannot_be_made": data_folder_cannot_be_made,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, __doc__))
