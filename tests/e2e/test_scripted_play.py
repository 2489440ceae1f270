"""The game's window playing a level by a play script (brindlewick --play
LEVEL --script FILE): the run is the one the headless player gives, the frame
rates are reported, nothing is written into the player's levels, and a bad
command line is told on the terminal without a window."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import GameRun, check, run_cases  # noqa: E402

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESULT = re.compile(r"^(?P<level>\S+): (?P<reason>\w+) after (?P<frames>\d+) frames, "
                    r"(?P<time>[\d.]+) s of play; drawn at (?P<average>[\d.]+) frames per second "
                    r"on average, (?P<slowest>[\d.]+) in the slowest second$", re.M)


def level_file(args, name):
    return os.path.join(os.path.abspath(args.workdir), "levels", name + ".level")


def script_file(name):
    return os.path.join(SOURCE, "tests", "ingame", "playthroughs", name + ".txt")


def headless_end(args, level, script):
    """(reason, frames) of the same run played by brindlewick-level play."""
    tool = os.path.join(os.path.abspath(args.workdir), "tools", "level", "brindlewick-level")
    run = subprocess.run([tool, "play", level, "--script", script, "--close-signs"],
                         capture_output=True, text=True, timeout=120)
    ends = [line for line in run.stdout.splitlines() if '"event":"end"' in line]
    check(ends, "brindlewick-level play gave no end line:\n%s%s" % (run.stdout, run.stderr))
    reason = re.search(r'"reason":"(\w+)"', ends[-1]).group(1)
    frames = int(re.search(r'"frames":(\d+)', ends[-1]).group(1))
    return reason, frames


def played(game, timeout=180):
    """The result line of a scripted run that has ended."""
    code = game.wait_exit(timeout)
    found = RESULT.search(game.stdout())
    check(found, "no result line; stdout:\n%s\nstderr:\n%s" % (game.stdout(), game.stderr()))
    return code, found


def tutorial_to_the_exit(args):
    """The tutorial's play-through in the window reaches the exit on the
    same frame as without a window, reports its frame rates, and leaves the
    player's copy of the level without a new best time."""
    level = level_file(args, "TutorialLevel")
    script = script_file("TutorialLevel")
    with GameRun("tutorial_to_the_exit", args) as game:
        game.start(["--play", level, "--script", script, "--close-signs"])
        game.wait_for_window()
        code, found = played(game)
        check(code == 0, "the run ended with %s; stdout:\n%s" % (code, game.stdout()))
        check(found.group("reason") == "exit", "the run ended by %s" % found.group("reason"))
        reason, frames = headless_end(args, level, script)
        check(reason == "exit", "the headless run ended by %s" % reason)
        check(int(found.group("frames")) == frames,
              "the window played %s frames, the headless run %d" % (found.group("frames"), frames))
        check(float(found.group("average")) > 0 and float(found.group("slowest")) > 0,
              "no frame rates: %s" % found.group(0))
        installed = game.data_path("Levels", "TutorialLevel.level")
        if os.path.exists(installed):
            with open(installed, encoding="utf-8") as f:
                check("Designer" not in f.read(), "the run wrote a best time into the player's level")
        check("on screen ScriptedPlayState" in game.read_data_file("Ogre.log"),
              "the log does not name the scripted play")


def cut_script_fails(args):
    """A script that stops short of the exit ends the game with 2 and says so."""
    cut = os.path.join(os.path.abspath(args.scratch), "cut.txt")
    os.makedirs(os.path.dirname(cut), exist_ok=True)
    with open(cut, "w", encoding="utf-8") as f:
        f.write("0.2 press Right\nend 3\n")
    with GameRun("cut_script_fails", args) as game:
        game.start(["--play", level_file(args, "TutorialLevel"), "--script", cut, "--close-signs"])
        code, found = played(game, timeout=120)
        check(code == 2, "a run short of the exit ended with %s" % code)
        check(found.group("reason") == "script", "the run ended by %s" % found.group("reason"))


def graphics_settings(args):
    """graphics.cfg sets the shadows, a line the game cannot use is named in
    the log and the rest still applies; without the file a software-drawn
    display (this one) gets no shadows."""
    cut = os.path.join(os.path.abspath(args.scratch), "short.txt")
    os.makedirs(os.path.dirname(cut), exist_ok=True)
    with open(cut, "w", encoding="utf-8") as f:
        f.write("0.2 press Right\nend 1\n")
    settings = {"graphics.cfg": "# mine\nShadows = Simple\nBloom = on\n"}
    for name, files, expected in [("graphics_default", None, "shadows off (set to automatic"),
                                  ("graphics_simple", settings, "shadows simple (set to simple")]:
        with GameRun(name, args, files=files) as game:
            game.start(["--play", level_file(args, "TutorialLevel"), "--script", cut])
            played(game, timeout=120)
            log = game.read_data_file("Ogre.log")
            check(expected in log, "%s: the log does not say '%s'" % (name, expected))
            if files:
                check("graphics.cfg line 3: there is no setting \"Bloom\"" in log,
                      "the log does not name graphics.cfg's bad line")
                check(game.read_data_file("graphics.cfg") == settings["graphics.cfg"],
                      "the game changed graphics.cfg")


def bad_command_lines(args):
    """Unknown arguments, a missing script and an unreadable level are told on
    the terminal and end the game with 1 before any window opens."""
    missing = os.path.join(os.path.abspath(args.scratch), "no-such-script.txt")
    broken = os.path.join(os.path.abspath(args.scratch), "broken.level")
    os.makedirs(os.path.dirname(broken), exist_ok=True)
    with open(broken, "w", encoding="utf-8") as f:
        f.write("<?xml version=\"1.0\"?>\n<boost_serialization>\n")
    tutorial = level_file(args, "TutorialLevel")
    cases = [
        (["--fullscreen"], "unknown argument \"--fullscreen\""),
        (["--play", tutorial], "--play needs --script"),
        (["--play", tutorial, "--script", missing], "no-such-script.txt"),
        (["--play", broken, "--script", script_file("TutorialLevel")], "broken.level"),
    ]
    for number, (arguments, told) in enumerate(cases):
        with GameRun("bad_command_line_%d" % number, args) as game:
            game.start(arguments)
            game.expect_exit(1, timeout=30)
            check(told in game.stderr(), "for %s stderr does not say '%s':\n%s"
                  % (arguments, told, game.stderr()))
            check(not os.path.exists(game.data_path("Ogre.log")),
                  "the engine was started for %s" % arguments)


CASES = {
    "tutorial_to_the_exit": tutorial_to_the_exit,
    "cut_script_fails": cut_script_fails,
    "graphics_settings": graphics_settings,
    "bad_command_lines": bad_command_lines,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, __doc__))
