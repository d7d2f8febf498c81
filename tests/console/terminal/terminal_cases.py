"""End-to-end tests of the terminal presenter in tmux:
terminal_cases.py CASE QUORBEL REPLAY FATAL_REPORT."""
import os
import re
import signal
import sys
import time

from tmux_terminal import (LOWER_HALF, UPPER_HALF, Replay, Terminal, board_from_replay,
                           board_from_terminal, load_palette, processes, used_extent, wait_for)

TRUECOLOR = {"COLORTERM": "truecolor"}
FULL_BLOCK = "\u2588"


def shows(term, replay):
    """Waits until the terminal shows what the replay tool shows; fails with the differences."""
    last = []

    def same():
        last[:] = term.check(replay)
        return not last
    try:
        wait_for("the screen the replay shows", same)
    except AssertionError:
        raise AssertionError("\n".join(last[:20]) + "\n" + term.text())


def flat(text):
    return " ".join(text.split())


def quit_and_check(term, keys=("q",)):
    term.keys(*keys)
    assert term.exit_status() == 0
    term.check_restored()


def screen_case(keys, columns, rows, environment, colour_form, finish=("q",)):
    """Types `keys` and compares the whole screen with the replay tool's, text, colours and
    the half-block board, placed where the terminal's size puts it; also the SGR form used
    (24-bit or 16 colours)."""
    def run(term, quorbel, replay_tool, _):
        term.start([quorbel], environment)
        assert term.flags() == "1 0 1 1 1 1", term.flags()  # mouse reports asked for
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
            assert board_from_terminal(grid, *term.origin()) == board_from_replay(replay)
        quit_and_check(term, finish)
    return run, columns, rows


def centred(term, quorbel, replay_tool, _):
    """In a larger terminal the picture is centred; a resize moves it and draws it anew."""
    term.start([quorbel])
    keys = ["1", "Right", "Enter", "Down", "Enter"]
    term.keys(*keys)
    replay = Replay(replay_tool, keys, term.workdir)
    shows(term, replay)
    assert term.origin() == (5, 20)
    term.resize(101, 33)
    shows(term, replay)
    term.keys("Enter")
    shows(term, Replay(replay_tool, keys + ["Enter"], term.workdir))
    quit_and_check(term)


def escape_timing(term, quorbel, replay_tool, _):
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
    quit_and_check(term)


def ctrl_c(term, quorbel, replay_tool, _):
    """Ctrl+C is the game's key 3, which does nothing; a second one straight after it ends the
    run as closing the window does, with any other key between it does not. After the first,
    a free row says so (here the terminal's last, which the title does not reach), until the
    next key; the pane's title (tmux's) is left alone."""
    term.start([quorbel])
    shows(term, Replay(replay_tool, [], term.workdir))
    title = term.title()
    pid = term.program_pid()
    notice = "Ctrl+C again quits."
    term.keys("C-c")
    wait_for("the notice", lambda: term.text().split("\n")[term.rows - 1].strip() == notice)
    term.keys("1")
    shows(term, Replay(replay_tool, ["0x03", "1"], term.workdir))  # the notice gone
    term.keys("C-c", "C-\\")
    term.keys("Enter")  # keys are handled in order: once this shows, the others have been
    shows(term, Replay(replay_tool, ["0x03", "1", "0x03", "0x1c", "Enter"], term.workdir))
    assert os.path.exists(f"/proc/{pid}")
    assert term.title() == title, (term.title(), title)
    quit_and_check(term, ("C-c", "C-c"))


def ctrl_c_below(term, quorbel, replay_tool, _):
    """In a terminal taller than the picture the notice goes on the row below it, centred
    under it, and goes again with the next key."""
    term.start([quorbel])
    keys = ["1", "Enter"]
    term.keys(*keys)
    shows(term, Replay(replay_tool, keys, term.workdir))
    term.keys("C-c")
    top, left = term.origin()
    line = wait_for("the notice", lambda: term.text().split("\n")[top + 30])
    assert line.strip() == "Ctrl+C again quits." and line.index("C") == left + (80 - 19) // 2, line
    term.keys("Right")
    shows(term, Replay(replay_tool, keys + ["0x03", "Right"], term.workdir))
    quit_and_check(term)


def stdin_closed(term, quorbel, replay_tool, _):
    """Standard input closed (`quorbel <&-`): the keys still come from the terminal (the
    program's own pipe must not take descriptor 0 and pass for piped keys)."""
    term.start([quorbel], stdin="closed")
    keys = ["1", "Enter", "Down", "Enter"]
    term.keys(*keys)
    shows(term, Replay(replay_tool, keys, term.workdir))
    quit_and_check(term)


def title_left_alone(term, quorbel, replay_tool, _):
    """Inside tmux (TMUX set, the terminal's own TERM) nothing is sent that tmux would take
    for the pane's title (the kitty graphics query is an APC string): the title stays."""
    term.start([quorbel], {"TERM": "xterm-256color", "TMUX": "/tmp/tmux-test,1,0"},
               record=True)
    title = term.title()
    keys = ["1", "Enter"]
    term.keys(*keys)
    shows(term, Replay(replay_tool, keys, term.workdir))
    assert term.title() == title, (term.title(), title)
    quit_and_check(term)
    assert term.title() == title, (term.title(), title)
    assert b"\x1b_G" not in term.written()


def too_small(term, quorbel, replay_tool, _):
    """A terminal too small for what the screen shows says what is needed (for the screen now
    shown), what it has and how to quit; keys still reach the game; once what is shown fits,
    it is drawn, and the message comes back when it no longer does. 80 x 24 holds every
    screen."""
    def message(columns, rows, keys):
        need = used_extent(Replay(replay_tool, keys, term.workdir))
        text = (f"Quorbel needs a terminal of at least {need[0]} x {need[1]} characters; this "
                f"one is {columns} x {rows}. Please make it larger. Ctrl+C twice quits.")
        wait_for(f"the message for {keys}", lambda: flat(term.text()) == text)
    term.start([quorbel])
    message(30, 10, [])
    term.keys("1")
    message(30, 10, ["1"])
    term.resize(80, 24)
    shows(term, Replay(replay_tool, ["1"], term.workdir))
    term.resize(60, 17)  # the selection's hint is on row 18
    message(60, 17, ["1"])
    term.keys("Enter")
    shows(term, Replay(replay_tool, ["1", "Enter"], term.workdir))  # play fits in 60 x 17
    term.resize(30, 10)
    message(30, 10, ["1", "Enter"])
    quit_and_check(term, ("C-c", "C-c"))


def no_color(term, quorbel, replay_tool, _):
    """NO_COLOR: no colour escape written at all; lit and dark cells, lines and the frame told
    by shape."""
    term.start([quorbel], {"NO_COLOR": "1", "COLORTERM": "truecolor"}, record=True)
    keys = ["1", "Right", "Enter", "Down", "Down", "Enter", "Left"]
    term.keys(*keys)
    replay = Replay(replay_tool, keys, term.workdir)
    wait_for("the moves", lambda: "Moves:  1" in term.text())
    grid, forms = term.capture()
    assert forms == set(), forms
    assert all(cell.fg is None and cell.bg is None for line in grid for cell in line)
    # The terminal row that holds the second sub-pixel row of board row r's inside.
    shapes = [grid[(3 * r + 2) // 2][3 * c + 1].char for r in range(5) for c in range(5)]
    # The frame is on board cell (2, 0): that row holds its bottom too, a solid lower half.
    framed = 2 * 5 + 0
    lit = [1 if shape in (FULL_BLOCK, UPPER_HALF, LOWER_HALF) else 0 if shape == " " else -1
           for shape in shapes]
    lit[framed] = {FULL_BLOCK: 1, LOWER_HALF: 0}.get(shapes[framed], -1)
    assert lit == board_from_replay(replay), (lit, shapes)
    # Its sides a medium shade, the other lines a light one; its top and bottom solid halves
    # (full blocks beside a lit inside), in the rows they share with the inside.
    assert [grid[3][c].char for c in (0, 3, 6)] == ["\u2592", "\u2592", "\u2591"], grid[3][:7]
    inside = board_from_replay(replay)[framed]
    assert [grid[r][c].char for r in (3, 4) for c in (1, 2)] == (
        [FULL_BLOCK] * 4 if inside else [UPPER_HALF] * 2 + [LOWER_HALF] * 2), grid[3:5]
    assert [row.rstrip() for row in term.text().split("\n")[9:10]] == ["Press escape to restart"]
    quit_and_check(term)
    written = term.written()
    assert b"\x1b[?1049h" in written, written[:100]  # the recording holds the program's bytes
    colour = re.search(rb"\x1b\[[0-9;:]*m|\x1b\]1?0?4", written)
    assert not colour, written[colour.start() - 20:colour.end() + 20]


def stdout_redirected(term, quorbel, replay_tool, _):
    """Standard output redirected: the game is on the terminal and keys are read from it in
    raw mode; standard output gets nothing."""
    output = os.path.join(term.workdir, "output")
    term.start([quorbel], stdout=output)
    keys = ["1", "Enter", "Right", "Enter"]
    term.keys(*keys)
    shows(term, Replay(replay_tool, keys, term.workdir))
    quit_and_check(term)
    assert os.path.getsize(output) == 0


def settings(workdir, name):
    """What `stty -a` wrote to a file, once written, but the size."""
    path = os.path.join(workdir, name)
    wait_for(name, lambda: os.path.exists(path) and open(path).read().endswith("\n"))
    return re.sub(r"rows \d+; columns \d+;", "", open(path).read())


def suspend_case(stop, resize=None):
    """Ctrl+Z, or SIGTSTP from outside, in an interactive shell: the terminal is put back as
    the shell had it (modes, main screen, cursor, mouse reports) and the job stops; after fg
    the screen is drawn anew (at the terminal's size then) and play goes on, no key lost or
    made up (the arrow typed just before the stop, the key just after the return)."""
    def run(term, quorbel, replay_tool, _):
        d = term.workdir
        term.start_shell()
        term.type_line(f"stty -a > {d}/stty-before")
        term.type_line(f"'{quorbel}' 2> {d}/stderr")
        wait_for("the program's start", lambda: term.flags() == "1 0 1 1 1 1")
        term.keys("1", "Enter")
        shows(term, Replay(replay_tool, ["1", "Enter"], term.workdir))
        if stop == "Ctrl+Z":
            term.keys("Right", "C-z")
        else:
            term.keys("Right")
            shows(term, Replay(replay_tool, ["1", "Enter", "Right"], term.workdir))
            os.kill(term.program_pid(), signal.SIGTSTP)
        wait_for("the job stopped", lambda: "Stopped" in term.text())
        assert term.flags() == term.flags_before == "0 1 1 0 0 0", term.flags()
        term.type_line(f"stty -a > {d}/stty-stopped")
        assert settings(d, "stty-stopped") == settings(d, "stty-before")
        if resize:
            term.resize(*resize)
        term.type_line("fg")
        # Until the program is back in raw mode the shell's settings apply (Enter would come as
        # a line feed), so the next key waits for it, as a person waits for the screen.
        wait_for("the program back", lambda: term.flags() == "1 0 1 1 1 1")
        term.keys("Enter")
        keys = ["1", "Enter", "Right", "Enter"]
        shows(term, Replay(replay_tool, keys, term.workdir))
        term.keys("Down", "Enter")
        shows(term, Replay(replay_tool, keys + ["Down", "Enter"], term.workdir))
        term.keys("q")
        wait_for("the shell again", lambda: term.flags() == term.flags_before)
        term.type_line(f"echo $? > {d}/status; stty -a > {d}/stty-after")
        assert term.exit_status() == 0
        assert settings(d, "stty-after") == settings(d, "stty-before")
    return run, 80, 30


def gnu_screen(term, quorbel, replay_tool, _):
    """In GNU screen as it starts, its alternate screen off (it ignores the program's), the
    game leaves nothing of its own on the shell's screen when it ends, "Ctrl+C again quits."
    included."""
    d = term.workdir
    os.mkdir(f"{d}/screens", 0o700)
    with open(f"{d}/screenrc", "w") as config:
        config.write("autodetach off\n")  # a session ends with its terminal, as the test does
    term.start_shell({"SYSSCREENRC": "/dev/null", "SCREENDIR": f"{d}/screens"})
    term.type_line(f"screen -c {d}/screenrc bash --norc --noprofile -i")
    wait_for("the shell in screen", lambda: os.listdir(f"{d}/screens") and
             term.text().rstrip().endswith("$"))
    term.type_line(f"'{quorbel}' 2> {d}/stderr")
    keys = ["1", "Enter"]
    wait_for("the title", lambda: "Korvane" in term.text())
    term.keys(*keys)
    replay = Replay(replay_tool, keys, d)
    drawn = [text for line in replay.text for text in re.split("  +|\u2591+", line.strip())
             if text]
    wait_for("play", lambda: all(line in term.text() for line in drawn))
    notice = "Ctrl+C again quits."
    term.keys("C-c")
    wait_for("the notice", lambda: notice in term.text())
    term.keys("C-c")
    # The shell's prompt again before its line is typed, or the line would go to the game.
    wait_for("the shell again", lambda: term.text().rstrip().endswith("$") and
             notice not in term.text())
    term.type_line(f"echo $? > {d}/status")
    assert term.exit_status() == 0
    # The game's texts as pieces of the shell's lines, not within them ("0" is in any path).
    shown = {text for line in term.text().splitlines()
             for text in re.split("  +|\u2591+", line.strip()) if text}
    left = [text for text in drawn + [notice] if text in shown]
    assert not left, f"left on the shell's screen: {left}\n{term.text()}"
    term.type_line("exit")  # screen ends with its only window
    wait_for("screen's end", lambda: not os.listdir(f"{d}/screens"))


# Clicks: where to click (a text the terminal shows, or an inside of the board), the keys
# typed first, and the keys the click stands for.
def click_case(columns, rows, before, target, means):
    def run(term, quorbel, replay_tool, _):
        term.start([quorbel])
        if before:
            term.keys(*before)
        shows(term, Replay(replay_tool, before, term.workdir))
        top, left = term.origin()
        if target[0] == "text":
            lines = term.text().split("\n")
            row = next(r for r, line in enumerate(lines) if target[1] in line)
            column = lines[row].index(target[1]) + len(target[1]) // 2
        elif target[0] == "board":
            r, c = target[1:]
            row, column = top + (3 * r + 2) // 2, left + 3 * c + 1
        else:
            row, column = target[1:]
        for button in (2, 1, 64):  # other buttons and the wheel do nothing
            term.click(column + 1, row + 1, button)
        term.click(column + 1, row + 1)
        shows(term, Replay(replay_tool, before + means, term.workdir))
        quit_and_check(term, ("C-c", "C-c"))
    return run, columns, rows


def exit_case(how):
    """The terminal is restored however the program ends, and a signal's end tells which
    signal it was (faults under the sanitizers end with their report's status instead)."""
    faults = {signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL}

    def run(term, quorbel, replay_tool, _):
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
                assert status == 128 + how or (how in faults and status == 1), status
        term.check_restored()
    return run, 80, 30


def recorded_tokens(path, count):
    """The tokens of the record at `path` once it holds `count` of them."""
    def tokens():
        with open(path) as file:
            found = file.read().split()
        return found if len(found) >= count else None
    return wait_for(f"{count} tokens in the record", tokens)


def record(term, quorbel, replay_tool, _):
    """quorbel --record FILE: keys and a click on a random board are written as the game goes,
    with the time of day the board was made from, and the file replays to the screen the
    terminal shows; cut by SIGTERM, it still replays what was played."""
    path = os.path.join(term.workdir, "played.keys")
    term.start([quorbel, "--record", path])
    term.keys("2", "Right", "Down", "Enter")
    tokens = recorded_tokens(path, 5)
    assert tokens[0] == "2" and tokens[1].startswith("clock:"), tokens
    assert tokens[2:] == ["Right", "Down", "Enter"], tokens
    top, left = term.origin()
    term.click(left + 3 * 4 + 2, top + (3 * 2 + 2) // 2 + 1)  # the cell of column 4, row 2
    tokens = recorded_tokens(path, 6)
    assert tokens[5].startswith("click:"), tokens
    shows(term, Replay(replay_tool, ["--keys", path], term.workdir))
    os.kill(term.program_pid(), signal.SIGTERM)
    assert term.exit_status() == 128 + signal.SIGTERM
    term.check_restored()
    with open(path) as file:
        assert file.read().split() == tokens
    played = Replay(replay_tool, tokens[:1] + tokens[2:] + ["--clock", tokens[1][6:]],
                    term.workdir)
    assert Replay(replay_tool, ["--keys", path], term.workdir).pixels == played.pixels


def piped_keys_ctrl_c(term, quorbel, replay_tool, _):
    """Keys piped in, the screen on the terminal: what is typed there is not the game's, but
    Ctrl+C twice at the terminal still ends the run; no mouse reports are asked for."""
    fifo = os.path.join(term.workdir, "keys")
    os.mkfifo(fifo)
    writer = os.open(fifo, os.O_RDWR)
    try:
        term.start([quorbel], stdin=fifo)
        os.write(writer, b"1\r")
        term.keys("C-c", "Right", "C-c", "Right")  # not straight after each other
        shows(term, Replay(replay_tool, ["1", "Enter"], term.workdir))
        assert term.flags() == "1 0 1 0 0 0", term.flags()
        quit_and_check(term, ("C-c", "C-c"))
    finally:
        os.close(writer)


def fatal_report(columns, rows, report_row, person, stdin=None, stdout=None):
    """A fatal error's report asks to hit a key only of a person at the keyboard and the
    screen; redirected input or output ends the run at once. A report lower than the terminal
    reaches makes the size message ask for more rows."""
    def run(term, quorbel, replay_tool, fatal_program):
        output = os.path.join(term.workdir, "output") if stdout else None
        term.start([fatal_program, str(report_row)], stdin=stdin, stdout=output, entered=False)
        line = "Illegal function call in module TEST at address 0001:1234"
        if person:
            prompt_row = report_row + 4
            if prompt_row > rows:
                wait_for("the size message", lambda: f"at least {len(line)} x {prompt_row} "
                         in flat(term.text()))
            else:
                wait_for("the prompt", lambda: "Hit any key to return to system" in term.text())
                assert line in term.text()
            # The report pauses, then drops what was typed before it waits for a key.
            wait_for("the report's wait for a key",
                     lambda: processes.waiting_for_input(term.program_pid()))
            assert not os.path.exists(os.path.join(term.workdir, "status"))  # still waiting
            term.keys("x")
        assert term.exit_status() == 1
        assert open(os.path.join(term.workdir, "stderr")).read() == line + "\n"
        term.check_restored()
        if output:
            assert os.path.getsize(output) == 0
    return run, columns, rows


PLAY_KEYS = ["1", "Right", "Enter", "Down", "Down", "Enter", "Left", "Enter"]
CASES = {
    "title": screen_case([], 80, 30, {}, "ansi", ("1", "Enter", "q")),
    "play_16_colours": screen_case(PLAY_KEYS, 100, 40, {}, "ansi"),
    "play_24_bit": screen_case(PLAY_KEYS, 100, 40, TRUECOLOR, "rgb"),
    "selection_24_bit": screen_case(["1", "Right", "Right"], 80, 30, TRUECOLOR, "rgb",
                                    ("Enter", "q")),
    "editor_16_colours": screen_case(["3", "Enter", "Right", "Down", "Enter", "Escape", "Enter"],
                                     80, 30, {}, "ansi"),
    "play_80x24": screen_case(PLAY_KEYS + ["Escape", "Up", "Enter"], 80, 24, TRUECOLOR, "rgb"),
    "editor_80x24": screen_case(["3", "Enter", "Right", "Down", "Enter", "Escape", "Enter"],
                                80, 24, {}, "ansi"),
    "centred": (centred, 120, 40),
    "escape_timing": (escape_timing, 80, 30),
    "ctrl_c": (ctrl_c, 80, 30),
    "ctrl_c_notice_below": (ctrl_c_below, 100, 40),
    "stdin_closed": (stdin_closed, 80, 30),
    "title_left_alone_in_tmux": (title_left_alone, 80, 30),
    "too_small": (too_small, 30, 10),
    "no_color": (no_color, 80, 30),
    "stdout_redirected": (stdout_redirected, 80, 30),
    "suspend_ctrl_z": suspend_case("Ctrl+Z"),
    "suspend_sigtstp": suspend_case("SIGTSTP"),
    "suspend_resize": suspend_case("Ctrl+Z", (100, 40)),
    "gnu_screen_without_alternate_screen": (gnu_screen, 80, 31),
    "click_title_menu_line": click_case(80, 30, [], ("text", "1) Normal Mode"), ["1"]),
    "click_title_third_line": click_case(100, 40, [], ("text", "3) Cutsom Mode"), ["3"]),
    "click_selection_left": click_case(80, 24, ["1", "Right", "Right"], ("text", "\u25c4"),
                                       ["Left"]),
    "click_selection_right": click_case(100, 40, ["1"], ("text", "\u25ba"), ["Right"]),
    "click_selection_board": click_case(80, 30, ["1", "Right"], ("board", 2, 2), ["Enter"]),
    "click_editor_cell": click_case(100, 40, ["3", "Enter"], ("board", 3, 1),
                                    ["Down", "Down", "Down", "Right", "Enter"]),
    "click_editor_hint": click_case(80, 24, ["3", "Enter"], ("text", "Press escape to play"),
                                    ["Escape"]),
    "click_play_cell": click_case(80, 30, ["1", "Enter", "Down"], ("board", 4, 4),
                                  ["Down", "Down", "Down", "Right", "Right", "Right", "Right",
                                   "Enter"]),
    "click_play_hint": click_case(100, 40, ["1", "Enter", "Enter"],
                                  ("text", "Press escape to restart"), ["Escape"]),
    "click_play_elsewhere": click_case(80, 30, ["1", "Enter"], ("text", "Moves:"), []),
    "click_outside_picture": click_case(100, 40, [], ("cell", 1, 1), []),
    "fatal_report_person": fatal_report(80, 30, 22, True),
    "fatal_report_lower_than_80x24": fatal_report(80, 24, 22, True),
    "fatal_report_stdin_null": fatal_report(80, 30, 22, False, stdin="/dev/null"),
    "fatal_report_stdout_redirected": fatal_report(80, 30, 22, False, stdout=True),
    "piped_keys_ctrl_c": (piped_keys_ctrl_c, 80, 30),
    "record": (record, 80, 30),
    "exit_q": exit_case("Q"),
    "exit_end_of_input": exit_case("end of input"),
}
for name in ("TERM", "HUP", "INT", "QUIT", "USR1", "USR2", "ALRM", "PIPE", "XCPU", "XFSZ",
             "VTALRM", "PROF", "IO", "PWR", "STKFLT", "SYS", "TRAP", "ABRT", "SEGV", "BUS",
             "RTMIN", "RTMAX"):
    CASES[f"exit_sig{name.lower()}"] = exit_case(getattr(signal, f"SIG{name}"))


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        print("\n".join(CASES))
        return
    case, quorbel, replay_tool, fatal_program = sys.argv[1:5]
    load_palette(replay_tool)
    run, columns, rows = CASES[case]
    term = Terminal(case, columns, rows)
    try:
        run(term, quorbel, replay_tool, fatal_program)
    finally:
        term.close()
    print(f"{case}: ok")


if __name__ == "__main__":
    main()
