"""Two minutes of the soak (scripts/soak): random play through the menus,
levels, the editor and its play-test, with no crash and no memory growth of
10 % or more after the first minute; the figures it prints must show that it
went everywhere it should."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import check, run_cases  # noqa: E402

SOAK = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                    "scripts", "soak")


def run_soak(args, minutes, seed):
    result = subprocess.run(
        [sys.executable, SOAK, "--minutes", str(minutes), "--seed", str(seed),
         "--game", args.game, "--workdir", args.workdir, "--scratch", args.scratch],
        capture_output=True, text=True, timeout=minutes * 60 + 240)
    print(result.stdout)
    figures = {}
    for line in result.stdout.splitlines():
        m = re.match(r"^(\w+) (-?[0-9.]+) (\S+)$", line)
        if m:
            figures[m.group(1)] = float(m.group(2))
    return result, figures


def two_minutes(args):
    result, figures = run_soak(args, 2, 18)
    check(result.returncode == 0, "the soak failed:\n%s\n%s" % (result.stdout[-3000:],
                                                                 result.stderr[-2000:]))
    for name in ("duration", "inputs_sent", "screens_visited", "levels_entered",
                 "editor_opened", "rss_at_1min", "rss_at_end", "rss_growth"):
        check(name in figures, "the soak printed no %s figure:\n%s" % (name, result.stdout))
    check(figures["duration"] >= 110, "the soak stopped after %.0f s" % figures["duration"])
    check(figures["inputs_sent"] >= 100, "only %d inputs were sent" % figures["inputs_sent"])
    check(figures["levels_entered"] >= 1, "no level was entered")
    check(figures["editor_opened"] >= 1, "the editor was never opened")
    check(figures["screen_kinds"] >= 4, "only %d kinds of screen were seen"
          % figures["screen_kinds"])
    check(figures["rss_growth"] < 10, "the memory grew by %.1f %%" % figures["rss_growth"])


CASES = {
    "two_minutes": two_minutes,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, __doc__))
