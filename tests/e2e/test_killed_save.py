"""After saves killed half-way the real game starts and reads every file: a
program saving a saved game, a level with a new best time, an element
prototype and the options through the game's own code (the one of
tests/killsave) is killed at random moments; then the game clears what the
kills left behind, keeps the options it finds, reads the saved game, opens
the level in the editor and loads the prototype without a complaint."""

import glob
import os
import random
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import GameRun, check, run_cases  # noqa: E402
from test_firstplay import open_menu  # noqa: E402

# Button centres as fractions of the window (the screens' layouts).
LOAD_MENU_BUTTON = (0.45 + 0.25 / 2, 0.67 + 0.05 / 2)
LEVEL_EDITOR_BUTTON = (0.45 + 0.25 / 2, 0.75 + 0.05 / 2)
CHOICE_CONTINUE_BUTTON = (0.6 + 0.12 / 2, 0.9 + 0.05 / 2)
ROW_HEIGHT = 22 / 768.0
USE = 5  # the action the writer binds to joystick button <round>
JOYSTICK = 2


def row(index, top):
    return (0.55, top + (index + 0.5) * ROW_HEIGHT + 4 / 768.0)


def screens(game):
    try:
        log = game.read_data_file("Ogre.log")
    except OSError:
        return []
    return [line.split("on screen ")[1].strip() for line in log.splitlines()
            if "Brindlewick: on screen " in line]


def wait_screen(game, name, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        check(game.running(), "the game ended waiting for %s; stderr:\n%s" % (name, game.stderr()))
        if screens(game) and screens(game)[-1] == name:
            return
        time.sleep(0.3)
    check(False, "the game did not come to %s (screens: %s)" % (name, screens(game)))


def kill_writer_repeatedly(game, writer, base_level, kills, rng):
    """Runs the writer from round 1 on and kills it at random moments (the
    first time once all four files are there); each new writer starts at
    the round after the one last begun."""
    env = dict(game.env)
    first = 1
    files = [game.data_path("Saves", "Kim.sav"), game.data_path("Levels", "RoundLevel.level"),
             game.data_path("Elements", "RoundCrate.element"), game.data_path("options.cfg")]
    for kill in range(kills):
        process = subprocess.Popen([writer, base_level, str(first)], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        ready = process.stdout.readline()
        if ready.strip() != b"ready":
            process.kill()
            check(False, "the writer did not start: %s %s" % (ready, process.stderr.read()))
        deadline = time.time() + 30
        while kill == 0 and not all(os.path.isfile(f) for f in files):
            check(time.time() < deadline and process.poll() is None,
                  "the writer wrote no whole round")
            time.sleep(0.01)
        time.sleep(rng.uniform(0.0, 0.02))
        process.send_signal(signal.SIGKILL)
        process.wait()
        check(process.returncode == -signal.SIGKILL, "the writer ended by itself")
        first += 3


def use_bindings(game):
    return [value for action, which, value in game.read_options()
            if action == USE and which == JOYSTICK]


def leftovers(game):
    found = []
    for folder in ("", "Saves", "Levels", "Elements"):
        found += glob.glob(os.path.join(game.data_path(folder), ".*.??????"))
    return found


def starts_after_kills(args):
    writer = os.environ.get("BW_SAVEROUND_WRITER", "")
    check(writer and os.path.isfile(writer),
          "BW_SAVEROUND_WRITER does not name the built writer ('%s')" % writer)
    base_level = os.path.join(args.workdir, "levels", "TutorialLevel.level")
    rng = random.Random(20261209)
    with GameRun("starts_after_kills", args) as game:
        kill_writer_repeatedly(game, writer, base_level, 12, rng)
        check(os.path.isfile(game.data_path("Saves", "Kim.sav")), "no saved game was written")
        # What the kills left behind, made to look as old as a past session's.
        left = leftovers(game)
        old = time.time() - 300
        for path in left:
            os.utime(path, (old, old))
        options_before = use_bindings(game)
        check(len(options_before) == 1, "the options hold %s for Use" % options_before)

        menu = open_menu(game)
        check(menu, "no menu")
        check(not leftovers(game), "the start left the killed saves' temporary files: %s"
              % leftovers(game))
        check(not os.path.exists(game.data_path("options.cfg.bad")),
              "the game could not read the options after the kills")

        # The saved game: Load Game, its row, Continue reads it and shows
        # the list of levels to play within it.
        game.click_relative(*LOAD_MENU_BUTTON)
        wait_screen(game, "LoadGame")
        game.click_relative(*row(0, 0.52))
        game.settle(0.3)
        game.click_relative(*CHOICE_CONTINUE_BUTTON)
        wait_screen(game, "LoadLevel")
        game.key("Escape")
        wait_screen(game, "MainMenu")

        # The level with its best time, in the editor, with the prototype.
        names = sorted((f[:-6] for f in os.listdir(game.data_path("Levels"))
                        if f.endswith(".level")), key=lambda n: (n.lower(), n))
        check("RoundLevel" in names, "the level is not in the levels folder: %s" % names)
        game.click_relative(*LEVEL_EDITOR_BUTTON)
        wait_screen(game, "LevelEditorLoadScreen")
        fx, fy = row(names.index("RoundLevel"), 0.56)
        _, _, w, h = game.geometry()
        game.move_mouse(int(fx * w), int(fy * h))
        game.settle(0.3)
        subprocess.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"], check=True)
        wait_screen(game, "LevelEditor", timeout=30)
        game.key("Escape")
        wait_screen(game, "MainMenu")
        game.key("Escape")
        game.expect_exit(0)

        log = game.read_data_file("Ogre.log")
        for complaint in ("cannot be read", "Couldn't load", "could not read", "Could not read"):
            check(complaint not in log, "the game complained ('%s'):\n%s" % (
                complaint, "\n".join(line for line in log.splitlines() if complaint in line)))
        # The options were read, not replaced by the defaults at the end.
        check(use_bindings(game) == options_before, "the options changed from %s to %s"
              % (options_before, use_bindings(game)))
        print("12 kills, %d temporary files left behind and cleared by the start; "
              "the options bind Use to joystick button %d" % (len(left), options_before[0]))


CASES = {
    "starts_after_kills": starts_after_kills,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, __doc__))
