#!/usr/bin/env python3
"""The terminal screenshot: quorbel in a real terminal (xterm, in DejaVu Sans Mono, under a
virtual X server of its own), keys typed into it as from a keyboard, the window dumped with xwd.

Usage: terminal_shot.py QUORBEL OUT.png KEY...   (keys as xdotool names them: 1 Right Return)
"""
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "support"))
import processes  # noqa: E402  (Xvfb and xterm end with this script, on every path)
import picture  # noqa: E402
from waiting import wait_for  # noqa: E402
import xvfb  # noqa: E402

DEADLINE = 30


def main():
    quorbel, out, keys = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3:]
    server, display = xvfb.start("1280x800", deadline=DEADLINE)
    env = dict(xvfb.environment(display), LANG="C.UTF-8")
    env.pop("COLORTERM", None)
    with tempfile.TemporaryDirectory() as work:
        # The game sees no display, so it plays in the terminal; xterm answers its palette
        # query, so the 16 colours are the VGA ones.
        terminal = processes.start(
            ["xterm", "-geometry", "80x30+0+0", "-fa", "DejaVu Sans Mono", "-fs", "13",
             "-bg", "black", "-fg", "gray", "-bw", "0", "-b", "8", "+sb", "-title", "Quorbel",
             "-xrm", "XTerm*forceBoxChars: true",
             "-e", "env", "-u", "DISPLAY", quorbel], env=env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        try:
            window = wait_for("the xterm window", lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^Quorbel$"], env=env,
                capture_output=True, text=True).stdout.split()[:1], DEADLINE)[0]
            dump = os.path.join(work, "window.xwd")

            def settled(unlike=None):
                """The same picture in two dumps in a row, a poll apart, and not `unlike`: what
                xterm shows once it has drawn all that it was sent."""
                previous = [None]

                def attempt():
                    subprocess.run(["xwd", "-silent", "-id", window, "-out", dump], env=env,
                                   check=True)
                    now = open(dump, "rb").read()
                    same = now == previous[0] and now != unlike
                    previous[0] = now
                    return now if same else None
                return wait_for("the picture to settle", attempt, DEADLINE, step=0.25)

            title = settled()
            # Keys through the X test extension, as from a keyboard (xterm ignores sent events).
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True,
                           capture_output=True)
            subprocess.run(["xdotool", "key", "--delay", "50"] + keys, env=env, check=True)
            settled(unlike=title)
            picture.write_png(out, *picture.read_xwd(dump))
        finally:
            processes.stop(terminal)
            processes.stop(server)


if __name__ == "__main__":
    main()
