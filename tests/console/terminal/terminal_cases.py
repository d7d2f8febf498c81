"""End-to-end tests of the terminal presenter in tmux: terminal_cases.py CASE QUORBEL REPLAY."""
import os
import signal
import sys
import time

from tmux_terminal import (Replay, Terminal, board_from_replay, board_from_terminal,
                           check_screen, wait_for)

TRUECOLOR = {"COLORTERM": "truecolor"}


def shows(term, replay):
    """Waits until the terminal shows what the replay tool shows; fails with the differences."""
    last = []

    def same():
        last[:] = check_screen(term.grid(), replay)
        return not last
    try:
        wait_for("the screen the replay shows", same)
    except AssertionError:
        raise AssertionError("\n".join(last[:20]) + "\n" + term.text())


def screen_case(keys, columns, rows, environment, colour_form, finish=("q",)):
    """Types `keys` and compares the whole screen with the replay tool's, text, colours and
    the half-block board; also the SGR form used (24-bit or 16 colours)."""
    def run(term, quorbel, replay_tool):
        term.start([quorbel], environment)
        steps = [[]] + [keys[:i + 1] for i in range(len(keys))] if len(keys) <= 3 else [[], keys]
        typed = 0
        for step in steps:
            for key in step[typed:]:
                term.keys(key)
            typed = len(step)
            replay = Replay(replay_tool, step, term.workdir)
            shows(term, replay)
        grid, forms = term.capture()
        assert forms == {colour_form}, forms
        if "#" in "".join(replay.colors):
            assert board_from_terminal(grid) == board_from_replay(replay)
        term.keys(*finish)
        assert term.exit_status() == 0
        term.check_restored()
    return run, columns, rows


def escape_timing(term, quorbel, replay_tool):
    """A lone Escape arrives after the short wait for the rest of a sequence, not before and
    not much later; Escape followed at once by an arrow is both keys."""
    term.start([quorbel])
    term.keys("1", "Enter", "Enter", "Enter")
    shows(term, Replay(replay_tool, ["1", "Enter", "Enter", "Enter"], term.workdir))
    sent = time.monotonic()
    term.keys("Escape")
    wait_for("the restart", lambda: "Moves:  0" in term.text(), step=0.002)
    elapsed = time.monotonic() - sent
    print(f"Escape shown after {elapsed * 1000:.0f} ms")
    assert elapsed >= 0.049, elapsed  # it waited for a sequence that might follow
    assert elapsed < 3, elapsed
    term.keys("Enter", "Escape", "Down", "Enter")
    shows(term, Replay(replay_tool, ["1", "Enter", "Enter", "Enter", "Escape", "Enter",
                                     "Escape", "Down", "Enter"], term.workdir))
    term.keys("q")
    assert term.exit_status() == 0
    term.check_restored()


def ctrl_c(term, quorbel, replay_tool):
    """Ctrl+C is a key that matches nothing: the program neither ends nor changes the screen."""
    term.start([quorbel])
    shows(term, Replay(replay_tool, [], term.workdir))
    pid = term.program_pid()
    term.keys("C-c", "C-c", "C-\\", "C-z")
    term.keys("1")  # keys are handled in order: once this shows, Ctrl+C has been handled
    shows(term, Replay(replay_tool, ["1"], term.workdir))
    assert os.path.exists(f"/proc/{pid}")
    term.keys("Enter", "C-c", "Enter")
    shows(term, Replay(replay_tool, ["1", "Enter", "0x03", "Enter"], term.workdir))
    term.keys("q")
    assert term.exit_status() == 0
    term.check_restored()


def too_small(term, quorbel, replay_tool):
    """A small terminal says what size is needed and what it has; keys still reach the game;
    once large enough the screen is drawn in full, and again after every resize."""
    term.start([quorbel])
    wait_for("the size message", lambda: "at least 80 x 30" in term.text() and
             "60 x 20" in " ".join(term.text().split()))
    term.keys("1")
    term.resize(80, 30)
    shows(term, Replay(replay_tool, ["1"], term.workdir))
    term.resize(79, 30)
    wait_for("the message again", lambda: "79 x 30" in " ".join(term.text().split()))
    term.keys("Enter")
    term.resize(100, 40)
    shows(term, Replay(replay_tool, ["1", "Enter"], term.workdir))
    term.keys("q")
    assert term.exit_status() == 0
    term.check_restored()


def exit_case(how):
    """The terminal is restored however the program ends."""
    def run(term, quorbel, replay_tool):
        fifo = writer = None
        if how == "end of input":
            fifo = os.path.join(term.workdir, "keys")
            os.mkfifo(fifo)
            writer = os.open(fifo, os.O_RDWR)  # does not wait for the reader, as "w" would
        term.start([quorbel], stdin=fifo)
        if fifo:
            # Keys from standard input, the screen still drawn on the terminal.
            os.write(writer, b"1\r\r")
            term.keys("Right", "Enter")  # typed at the terminal: not keys of this run
            shows(term, Replay(replay_tool, ["1", "Enter", "Enter"], term.workdir))
            os.close(writer)
            assert term.exit_status() == 0
        else:
            term.keys("1", "Enter")
            shows(term, Replay(replay_tool, ["1", "Enter"], term.workdir))
            if how == "Q":
                term.keys("Q")
                assert term.exit_status() == 0
            else:
                os.kill(term.program_pid(), how)
                status = term.exit_status()
                assert status != 0, status
        term.check_restored()
    return run


CASES = {
    "title": screen_case([], 80, 30, {}, "ansi", ("1", "Enter", "q")),
    "play_16_colours": screen_case(["1", "Right", "Enter", "Down", "Down", "Enter", "Left",
                                    "Enter"], 100, 40, {}, "ansi"),
    "play_24_bit": screen_case(["1", "Right", "Enter", "Down", "Down", "Enter", "Left",
                                "Enter"], 100, 40, TRUECOLOR, "rgb"),
    "selection_24_bit": screen_case(["1", "Right", "Right"], 80, 30, TRUECOLOR, "rgb",
                                    ("Enter", "q")),
    "editor_16_colours": screen_case(["3", "Enter", "Right", "Down", "Enter", "Escape", "Enter"],
                                     80, 30, {}, "ansi"),
    "escape_timing": (escape_timing, 80, 30),
    "ctrl_c": (ctrl_c, 80, 30),
    "too_small": (too_small, 60, 20),
    "exit_q": (exit_case("Q"), 80, 30),
    "exit_end_of_input": (exit_case("end of input"), 80, 30),
    "exit_sigterm": (exit_case(signal.SIGTERM), 80, 30),
    "exit_sighup": (exit_case(signal.SIGHUP), 80, 30),
    "exit_sigint": (exit_case(signal.SIGINT), 80, 30),
    "exit_sigquit": (exit_case(signal.SIGQUIT), 80, 30),
    "exit_crash_segv": (exit_case(signal.SIGSEGV), 80, 30),
    "exit_crash_abort": (exit_case(signal.SIGABRT), 80, 30),
}


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        print("\n".join(CASES))
        return
    case, quorbel, replay_tool = sys.argv[1:4]
    run, columns, rows = CASES[case]
    term = Terminal(case, columns, rows)
    try:
        run(term, quorbel, replay_tool)
    finally:
        term.close()
    print(f"{case}: ok")


if __name__ == "__main__":
    main()
