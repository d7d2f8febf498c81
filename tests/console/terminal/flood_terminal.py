"""A flood of 10 000 keys sent into the terminal presenter through tmux send-keys ends on
exactly the screen that quorbel-replay gives for the same keys. Reuses the terminal's own test
helpers (a private tmux server, the screen read back and compared cell by cell).

Usage: flood_terminal.py QUORBEL REPLAY
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "support"))

from tmux_terminal import Replay, Terminal, load_palette, wait_for  # noqa: E402
from flood import flood_tokens  # noqa: E402

CHUNK = 250  # keys per send-keys call
TMUX_NAMES = {"Esc": "Escape"}


def main():
    quorbel, replay_tool = sys.argv[1:3]
    load_palette(replay_tool)
    term = Terminal("flood", 80, 30)
    try:
        term.start([quorbel])
        tokens = flood_tokens()
        names = [TMUX_NAMES.get(token, token) for token in tokens]
        for start in range(0, len(names), CHUNK):
            term.keys(*names[start:start + CHUNK])
        replay = Replay(replay_tool, tokens, term.workdir)
        last = []

        def same():
            last[:] = term.check(replay)
            return not last
        try:
            wait_for("the screen replay gives after the 10 000 keys", same, deadline=120)
        except AssertionError:
            raise AssertionError("\n".join(last[:20]) + "\n" + term.text())
        term.keys("q")
        assert term.exit_status() == 0
        term.check_restored()
    finally:
        term.close()
    print("flood_terminal: ok")


if __name__ == "__main__":
    main()
