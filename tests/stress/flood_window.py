"""A flood of 10 000 keys typed into the desktop window through xdotool ends on exactly the
screen that quorbel-replay gives for the same keys. Reuses the window's own test helpers.

Usage: flood_window.py QUORBEL REPLAY PROBE
"""
import os
import shutil
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "window"))

import window_e2e  # noqa: E402
from flood import flood_tokens  # noqa: E402

CHUNK = 250  # keys per xdotool call


def main():
    quorbel, replay, probe = sys.argv[1:4]
    keep = tempfile.mkdtemp(prefix="quorbel-flood-window-")
    tmp = os.path.join(keep, "work")
    os.mkdir(tmp)
    tools = window_e2e.Tools(quorbel, replay, probe, tmp, keep)
    x = None
    try:
        x = window_e2e.XServer(tmp)
        game = window_e2e.Game(tools, x)
        try:
            tokens = flood_tokens()
            for start in range(0, len(tokens), CHUNK):
                game.type_tokens(tokens[start:start + CHUNK])
            game.expect(tokens, "the screen replay gives after the 10 000 keys")
            window_e2e.check(game.process.poll() is None, "quorbel ended")
        finally:
            game.close()
    except window_e2e.Failure as failure:
        print(f"FAIL flood_window: {failure}", file=sys.stderr)
        print(f"files kept in {keep}", file=sys.stderr)
        return 1
    finally:
        if x:
            x.close()
    shutil.rmtree(keep)
    print("flood_window: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
