"""The line mode end to end: quorbel in tmux (a private socket) with TERM=dumb, TERM not set
or --lines, typed key by key; what it writes is read back and checked against the replay
tool's text and board for the same keys: line_cases.py CASE QUORBEL REPLAY."""
import os
import re
import subprocess
import sys

from tmux_terminal import DEADLINE, Terminal, processes, wait_for


class Reading:
    """What the replay tool's screen says after some keys: its text rows (board pixels as
    blanks, spaces at either end dropped), and the board's rows of lit cells and its frame."""

    def __init__(self, replay_tool, tokens):
        out = subprocess.run([replay_tool, "--text", "--board"] + tokens, check=True,
                             capture_output=True, text=True).stdout.split("\n")
        self.rows = [row.replace("\u2591", " ").strip() for row in out[:30]]
        self.cells = self.frame = None
        if out[30] != "no board":
            self.cells = [[state == "#" for state in line] for line in out[30:35]]
            frame = re.fullmatch(r"frame (\d) (\d)", out[35])
            self.frame = frame and (int(frame[1]), int(frame[2]))


def row_line(number, cells):
    return f"Row {number}: " + " ".join("lit" if lit else "dark" for lit in cells)


def told(before, now, kind):
    """The lines the line mode prints for `now` after `before`: everything on a new screen;
    else the text rows that changed, the board's rows (after a press those that changed, after
    any other change of its cells all five) and the frame's line when it moved."""
    new = kind == "new"
    lines = [row for i, row in enumerate(now.rows) if row and (new or row != before.rows[i])]
    if now.cells:
        was = None if new or not before.cells else before
        changed = was is None or was.cells != now.cells
        for r, cells in enumerate(now.cells):
            if was is None or (changed and (kind != "press" or cells != was.cells[r])):
                lines.append(row_line(r + 1, cells))
        if now.frame and (was is None or was.frame != now.frame):
            lines.append(f"Frame: row {now.frame[0]}, column {now.frame[1]}")
    return lines


def written_text(term):
    """What the pane was sent so far (nothing before tmux's copy of it has begun)."""
    try:
        return term.written().decode()
    except FileNotFoundError:
        return ""


def check_plain(output):
    """No escape sequence, and no carriage return but the one before each line feed."""
    assert "\x1b" not in output, repr(output)
    assert re.search(r"\r(?!\n)", output) is None, repr(output)


def play(term, replay_tool, steps):
    """Types the steps (tmux keys, the replay token, and what the key leads to: "new" screen,
    "press" of the frame's cell or "other") one by one, each once the lines of the one before
    have come, and checks those lines; a key that changes nothing prints nothing."""
    before = Reading(replay_tool, [])
    typed, mark, expected = [], 0, told(None, before, "new")

    def check():
        nonlocal mark, expected
        want = "".join(line + "\r\n" for line in expected)
        try:
            wait_for(f"the lines after {typed}", lambda: written_text(term)[mark:] == want)
        except AssertionError:
            raise AssertionError(f"after {typed}:\n{written_text(term)[mark:]!r}\nnot\n{want!r}")
        mark, expected = len(written_text(term)), []
    check()
    pid = term.program_pid()  # started: the title has come
    for keys, token, kind in steps:
        term.tmux("send-keys", *keys)
        typed.append(token)
        now = Reading(replay_tool, typed)
        expected += told(before, now, kind)
        before = now
        if expected:
            check()
    wait_for("the wait for a key", lambda: processes.waiting_for_input(pid))
    assert written_text(term)[mark:] == "", written_text(term)[mark:]


def finish(term, keys=("q",)):
    term.keys(*keys)
    assert term.exit_status() == 0
    check_plain(written_text(term))
    term.check_restored()


# tmux's keys for each step (-H: bytes in hex); a puzzle chosen and played, ESC O C and ESC O B
# being the other forms of Right and Down.
PUZZLE = [(["1"], "1", "new"), (["Right"], "Right", "other"),
          (["-H", "1b", "4f", "43"], "Right", "other"), (["Left"], "Left", "other"),
          (["Enter"], "Enter", "new"), (["Down"], "Down", "other"), (["Right"], "Right", "other"),
          (["Enter"], "Enter", "press"), (["Up"], "Up", "other"), (["Enter"], "Enter", "press"),
          (["Escape"], "Esc", "other"), (["Left"], "Left", "other"), (["Up"], "Up", "other"),
          (["-H", "1b", "4f", "42"], "Down", "other"), (["Enter"], "Enter", "press")]
# A board drawn in the editor, then played.
EDITOR = [(["3"], "3", "new"), (["Enter"], "Enter", "press"), (["Right"], "Right", "other"),
          (["Down"], "Down", "other"), (["Enter"], "Enter", "press"), (["x"], "x", "other"),
          (["Escape"], "Esc", "new"), (["Enter"], "Enter", "press"),
          (["Right"], "Right", "other"), (["Enter"], "Enter", "press")]


def case(environment, arguments, steps, quit_keys=("q",)):
    """The game in lines where the terminal (tmux, its modes watched) cannot place the cursor or
    --lines asks for them: each key's lines as the replay tool's screen says, nothing else
    written (no escape, no carriage return that overwrites), and the terminal as it was after."""
    def run(term, quorbel, replay_tool):
        term.start([quorbel] + arguments, environment, entered=False, record=True)
        play(term, replay_tool, steps)
        assert term.flags() == term.flags_before, term.flags()  # no mode changed meanwhile
        finish(term, quit_keys)
    return run


def random_board(term, quorbel, replay_tool):
    """TERM not set: a random board (the clock's, which the replay tool cannot know) is told in
    the same words, and a press tells the moves and the rows that changed."""
    term.start([quorbel], {"TERM": None}, entered=False, record=True)
    wait_for("the title", lambda: "3) Cutsom Mode\r\n" in written_text(term))
    mark = len(written_text(term))
    term.keys("2")
    row = r"Row \d: (lit|dark)( (lit|dark)){4}"
    screen = rf"Moves:  0\r\nPress escape to restart\r\n({row}\r\n){{5}}Frame: row 1, column 1\r\n"
    wait_for("the random board", lambda: re.fullmatch(screen, written_text(term)[mark:]))
    mark = len(written_text(term))
    term.keys("Enter")
    wait_for("the press", lambda: re.fullmatch(rf"Moves:  1\r\n({row}\r\n){{1,2}}",
                                               written_text(term)[mark:]))
    finish(term)


def ctrl_c(term, quorbel, replay_tool):
    """Ctrl+C says that a second one quits; another key between them keeps the game; two end it
    with status 0 and the terminal as it was."""
    term.start([quorbel], {"TERM": "dumb"}, entered=False, record=True)
    wait_for("the title", lambda: "3) Cutsom Mode\r\n" in written_text(term))
    mark = len(written_text(term))
    term.keys("C-c")
    wait_for("the notice", lambda: written_text(term)[mark:] == "Ctrl+C again quits.\r\n")
    term.keys("1")
    wait_for("the selection", lambda: "Puzzle 1\r\n" in written_text(term)[mark:])
    finish(term, ("C-c", "C-c"))


def suspended(term, quorbel, replay_tool):
    """Ctrl+Z in an interactive shell stops the job with the terminal as the shell had it; after
    fg the whole screen is told again, and play goes on."""
    d = term.workdir
    term.start_shell({"TERM": "dumb"})
    term.type_line(f"stty -a > {d}/stty-before")
    term.type_line(f"'{quorbel}' --lines 2> {d}/stderr")
    wait_for("the title", lambda: "3) Cutsom Mode" in term.text())
    term.keys("1")
    wait_for("the selection", lambda: "Row 5:" in term.text())
    term.keys("C-z")
    wait_for("the job stopped", lambda: "Stopped" in term.text())
    term.type_line(f"stty -a > {d}/stty-stopped")
    term.type_line("fg")
    lines = told(None, Reading(replay_tool, ["1"]), "new")

    def told_again():
        shown = [line.rstrip() for line in term.text().split("\n")]
        after = shown[max(i for i, line in enumerate(shown) if line.endswith("$ fg")):]
        return any(after[i:i + len(lines)] == lines for i in range(len(after)))
    wait_for("the screen told again", told_again)
    term.keys("Enter")
    wait_for("play", lambda: "Frame: row 1, column 1" in term.text())
    term.keys("q")
    wait_for("the shell again", lambda: term.text().rstrip().endswith("$"))
    term.type_line(f"stty -a > {d}/stty-after; echo $? > {d}/status")
    assert term.exit_status() == 0
    settings = [re.sub(r"rows \d+; columns \d+;", "", open(f"{d}/{name}").read())
                for name in ("stty-before", "stty-stopped", "stty-after")]
    assert settings[0] == settings[1] == settings[2], settings


def no_terminal(quorbel, replay_tool):
    """--lines where neither standard input nor output is a terminal (and there is no
    controlling one): the lines on standard output, the keys from standard input; lines that
    cannot be written end the run with status 1."""
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color"}
    for keep in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if keep in os.environ:
            environment[keep] = os.environ[keep]
    program = processes.start([quorbel, "--lines"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=environment, start_new_session=True)
    os.set_blocking(program.stdout.fileno(), False)
    output = b""

    def lines_are(want):
        nonlocal output
        output += program.stdout.read() or b""
        return output.decode() == "".join(line + "\n" for line in want)
    want, before, typed = told(None, Reading(replay_tool, []), "new"), None, []
    # Piped keys are bytes, each one key: the game's own, no arrows.
    for key, token, kind in [(b"", None, None), (b"1", "1", "new"), (b"\r", "Enter", "new"),
                             (b"\r", "Enter", "press"), (b"\x1b", "Esc", "other")]:
        if token:
            program.stdin.write(key)
            program.stdin.flush()
            typed.append(token)
            now = Reading(replay_tool, typed)
            want += told(before, now, kind)
            before = now
        else:
            before = Reading(replay_tool, [])
        wait_for(f"the lines after {typed}", lambda: lines_are(want))
    program.stdin.write(b"q")
    program.stdin.close()
    assert program.wait(DEADLINE) == 0
    assert program.stderr.read() == b""
    check_plain(output.decode())
    # Lines that cannot be written (a full disk) end the run, said in one line.
    with open("/dev/full", "wb") as full:
        lost = processes.run([quorbel, "--lines"], input=b"1", stdout=full, stderr=subprocess.PIPE,
                             env=environment, start_new_session=True, timeout=DEADLINE)
    assert lost.returncode == 1, lost.returncode
    assert lost.stderr == b"quorbel: cannot write the lines: No space left on device\n", lost.stderr


CASES = {
    "term_dumb_puzzle": case({"TERM": "dumb"}, [], PUZZLE),
    "option_editor": case({}, ["--lines"], EDITOR, ("C-c", "C-c")),
    "term_unset_random": random_board,
    "ctrl_c": ctrl_c,
    "suspended": suspended,
    "no_terminal": None,
}


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        print("\n".join(CASES))
        return
    name, quorbel, replay_tool = sys.argv[1:4]
    if name == "no_terminal":
        no_terminal(quorbel, replay_tool)
    else:
        term = Terminal(f"lines-{name}", 80, 120)  # the lines of a case stay on the screen
        try:
            CASES[name](term, quorbel, replay_tool)
        finally:
            term.close()
    print(f"{name}: ok")


if __name__ == "__main__":
    main()
