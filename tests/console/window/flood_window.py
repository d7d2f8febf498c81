"""A flood of 10 000 keys typed into the desktop window through xdotool ends on exactly the
screen that quorbel-replay gives for the same keys. Reuses the window's own test helpers.

Usage: flood_window.py QUORBEL REPLAY PROBE
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "support"))

import window_e2e  # noqa: E402
from flood import flood_tokens  # noqa: E402

CHUNK = 250  # keys per xdotool call


def case_flood(tools, x):
    game = window_e2e.Game(tools, x)
    try:
        tokens = flood_tokens()
        for start in range(0, len(tokens), CHUNK):
            game.type_tokens(tokens[start:start + CHUNK])
        game.expect(tokens, "the screen replay gives after the 10 000 keys")
        window_e2e.check(game.process.poll() is None, "quorbel ended")
    finally:
        game.close()


if __name__ == "__main__":
    sys.exit(window_e2e.run_case("flood", case_flood, False, *sys.argv[1:4], None))
