"""Plays quorbel in a real terminal (tmux on a private socket) and reads the screen back.

The pane's text and colours come from `capture-pane -p -e -N`; half blocks are turned back
into two sub-pixels per cell. The replay tool gives the screen the same keys should show.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from png_reader import read_png  # noqa: E402
import processes  # noqa: E402  (the tmux server ends with the driver, on every path)
from waiting import DEADLINE, wait_for  # noqa: E402, F401  (the drivers' one wait)

VGA = []  # the 16 colours as (r, g, b), as the replay tool prints them (load_palette)
# ANSI numbers red-green-blue, VGA blue-green-red.
ANSI_TO_VGA = [(a & 8) | ((a & 1) << 2) | (a & 2) | ((a & 4) >> 2) for a in range(16)]
UPPER_HALF, LOWER_HALF = "\u2580", "\u2584"


def load_palette(replay_tool):
    """Reads the game's palette from the replay tool, once: the drivers write no colour."""
    if not VGA:
        out = subprocess.run([replay_tool, "--palette"], check=True, capture_output=True,
                             text=True).stdout.split()
        VGA.extend(tuple(int(rgb[i:i + 2], 16) for i in (0, 2, 4)) for rgb in out)
    return VGA


class Cell:
    def __init__(self, char, fg, bg):
        self.char, self.fg, self.bg = char, fg, bg

    def __repr__(self):
        return f"Cell({self.char!r}, {self.fg}, {self.bg})"


def parse_capture(text, rows, columns):
    """capture-pane -e output -> rows of Cells with VGA colours (None: default, -1: not VGA).
    Also returns the set of colour forms seen ('rgb', 'ansi')."""
    forms = set()
    grid = []
    fg = bg = None  # the colours carry on from one line to the next
    for line in text.split("\n")[:rows]:
        cells = []
        i = 0
        while i < len(line):
            m = re.match(r"\x1b\[([0-9;:]*)m", line[i:])
            if m:
                params = [int(p) if p else 0 for p in m.group(1).split(";")]
                k = 0
                while k < len(params):
                    p = params[k]
                    if p == 0:
                        fg = bg = None
                    elif p in (38, 48) and k + 1 < len(params) and params[k + 1] == 2:
                        rgb = tuple(params[k + 2:k + 5])
                        value = VGA.index(rgb) if rgb in VGA else -1
                        forms.add("rgb")
                        fg, bg = (value, bg) if p == 38 else (fg, value)
                        k += 4
                    elif p in (38, 48) and k + 1 < len(params) and params[k + 1] == 5:
                        n = params[k + 2]
                        value = ANSI_TO_VGA[n] if n < 16 else -1
                        forms.add("ansi")
                        fg, bg = (value, bg) if p == 38 else (fg, value)
                        k += 2
                    elif 30 <= p <= 37 or 90 <= p <= 97:
                        fg = ANSI_TO_VGA[(p - 30) if p < 90 else (p - 90 + 8)]
                        forms.add("ansi")
                    elif 40 <= p <= 47 or 100 <= p <= 107:
                        bg = ANSI_TO_VGA[(p - 40) if p < 100 else (p - 100 + 8)]
                        forms.add("ansi")
                    elif p == 39:
                        fg = None
                    elif p == 49:
                        bg = None
                    k += 1
                i += m.end()
                continue
            if line[i] == "\x1b":  # some other sequence: skip it
                m = re.match(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b.", line[i:])
                i += m.end() if m else 1
                continue
            cells.append(Cell(line[i], fg, bg))
            i += 1
        cells += [Cell(" ", None, None)] * (columns - len(cells))
        grid.append(cells)
    while len(grid) < rows:
        grid.append([Cell(" ", None, None)] * columns)
    return grid, forms


def sub_pixel(grid, x, y, top=0, left=0):
    """The colour of sub-pixel (x, y) of a picture whose top-left cell is (top, left): "▀"
    gives fg over bg, "▄" bg over fg, a space its bg."""
    cell = grid[top + y // 2][left + x]
    if cell.char == " ":
        return cell.bg
    if cell.char in (UPPER_HALF, LOWER_HALF):
        return cell.fg if (y % 2 == 0) == (cell.char == UPPER_HALF) else cell.bg
    return "text"


def read_vga_png(path):
    """8-bit PNG -> rows of VGA colours."""
    _, _, rows = read_png(path)
    return [[VGA.index(pixel[:3]) for pixel in row] for row in rows]


class Replay:
    """What quorbel-replay shows for the keys: text, colours and pixels."""

    def __init__(self, replay_tool, keys, workdir):
        load_palette(replay_tool)
        png = os.path.join(workdir, "replay.png")
        tokens = [{"Escape": "Esc", "C-c": "0x03"}.get(key, key) for key in keys]
        out = subprocess.run([replay_tool, "--text", "--colors", "--png", png] + tokens,
                             check=True, capture_output=True, text=True).stdout.split("\n")
        self.text = out[:30]
        self.colors = out[30:60]
        self.pixels = read_vga_png(png)


def compacted_board(replay):
    """The pixel graphics of the replay screen compacted by runs (1-pixel run -> 1 sub-pixel,
    longer -> 2), as the terminal should draw it: (top-left cell, rows of sub-pixels)."""
    cells = [(r, c) for r in range(30) for c in range(80) if replay.colors[r][c] == "#"]
    if not cells:
        return None
    top, left = min(r for r, _ in cells), min(c for _, c in cells)
    graphic = set(cells)
    points = [(x, y) for (r, c) in cells for y in range(r * 16, r * 16 + 16)
              for x in range(c * 8, c * 8 + 8) if replay.pixels[y][x] != 0]
    x0, x1 = min(p[0] for p in points), max(p[0] for p in points) + 1
    y0, y1 = min(p[1] for p in points), max(p[1] for p in points) + 1
    box = [[replay.pixels[y][x] if (y // 16, x // 8) in graphic else 0 for x in range(x0, x1)]
           for y in range(y0, y1)]

    def keep(lines):
        kept, start = [], 0
        while start < len(lines):
            end = start + 1
            while end < len(lines) and lines[end] == lines[start]:
                end += 1
            kept += [start] * (1 if end - start == 1 else 2)
            start = end
        return kept

    rows = keep(box)
    columns = keep([[row[x] for row in box] for x in range(len(box[0]))])
    return (top, left), [[box[y][x] for x in columns] for y in rows]


def used_extent(replay):
    """(columns, rows) of the picture that hold something, as the terminal lays it out: the
    text where it is, the board compacted to its own size."""
    columns = rows = 0
    for r in range(30):
        for c in range(80):
            if replay.text[r][c] not in (" ", "\u2591"):
                columns, rows = max(columns, c + 1), max(rows, r + 1)
    board = compacted_board(replay)
    if board:
        (top, left), picture = board
        columns = max(columns, left + len(picture[0]))
        rows = max(rows, top + (len(picture) + 1) // 2)
    return columns, rows


def origin(columns, rows):
    """The terminal cell of the picture's top-left corner: centred where it has room."""
    return ((rows - 30) // 2 if rows >= 30 else 0, (columns - 80) // 2 if columns >= 80 else 0)


def check_screen(grid, replay, columns=80, rows=30):
    """On a terminal of columns x rows: every text cell as its character in its colour on black,
    the board as its compacted picture, every other cell of the picture blank black, all of it
    where the picture's corner goes (see origin), and nothing around it. Returns a list of
    differences."""
    problems = []
    covered = set()
    top0, left0 = origin(columns, rows)
    shown_rows, shown_columns = min(30, rows), min(80, columns)
    board = compacted_board(replay)
    if board:
        (top, left), picture = board
        for y, line in enumerate(picture):
            for x, color in enumerate(line):
                got = sub_pixel(grid, left + x, 2 * top + y, top0, left0)
                if got != color:
                    problems.append(f"board sub-pixel {x},{y}: {got} not {color}")
                covered.add((top + y // 2, left + x))
    for r in range(30):
        for c in range(80):
            want, color = replay.text[r][c], replay.colors[r][c]
            if r >= shown_rows or c >= shown_columns:
                if want not in (" ", "\u2591") or (r, c) in covered:
                    problems.append(f"cell {r + 1},{c + 1} holds {want!r} but is not shown")
                continue
            cell = grid[top0 + r][left0 + c]
            if want not in (" ", "\u2591"):
                if (cell.char, cell.fg, cell.bg) != (want, int(color, 16), 0):
                    problems.append(f"cell {r + 1},{c + 1}: {cell} not {want!r} in {color}")
            elif (r, c) not in covered and want == " ":
                if cell.char != " " or cell.bg != 0:
                    problems.append(f"cell {r + 1},{c + 1}: {cell} not blank")
    for r in range(rows):
        for c in range(columns):
            inside = top0 <= r < top0 + shown_rows and left0 <= c < left0 + shown_columns
            if not inside and (grid[r][c].char != " " or grid[r][c].bg is not None):
                problems.append(f"terminal cell {r + 1},{c + 1} outside the picture: {grid[r][c]}")
    return problems


def board_from_terminal(grid, top=0, left=0):
    """The 25 cell insides read from the half-block board: 1 lit (colour 11), 0 dark."""
    return [{11: 1, 0: 0}.get(sub_pixel(grid, 3 * c + 1, 3 * r + 1, top, left), -1)
            for r in range(5) for c in range(5)]


def board_from_replay(replay):
    return [{11: 1, 0: 0}.get(replay.pixels[10 * r + 5][10 * c + 5], -1)
            for r in range(5) for c in range(5)]


class Terminal:
    """A tmux server of our own with one window of a fixed size. The server runs in the
    foreground as the driver's child (tmux -D), so that it cannot outlive the driver."""

    def __init__(self, name, columns, rows):
        self.workdir = tempfile.mkdtemp(prefix=f"quorbel-{name}-")
        self.socket = f"quorbel-{name}-{os.getpid()}"
        self.columns, self.rows = columns, rows
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.workdir,
                    "TERM": "xterm-256color", "LANG": "C.UTF-8"}
        for keep in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if keep in os.environ:
                self.env[keep] = os.environ[keep]
        self.server = None
        try:
            self.server = processes.start(
                ["tmux", "-L", self.socket, "-f", "/dev/null", "-D"], env=self.env,
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=open(os.path.join(self.workdir, "tmux-server.log"), "w"))
            wait_for("the tmux server", self._server_answers)
        except BaseException:
            self.close()
            raise

    def _server_answers(self):
        if self.server.poll() is not None:
            raise AssertionError(f"the tmux server ended with status {self.server.returncode}")
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "list-sessions"],
                              env=self.env, capture_output=True).returncode == 0

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args),
                              env=self.env, check=check, capture_output=True, text=True).stdout

    def start(self, command, environment=None, stdin=None, stdout=None, entered=True,
              record=False):
        """Runs `command` (a list) in the pane once released by go(); the pane's shell records
        the terminal settings before and after it and its exit status. The program's TERM is
        tmux's own unless `environment` says otherwise (None: not set). Waits until the program
        has entered the alternate screen when `entered`. `stdin` is a file, or "closed". With
        `record`, what the pane is sent
        from then on is kept for written()."""
        environment = {"TERM": "tmux-256color", **(environment or {})}
        unset = " ".join(f"-u {k}" for k, v in environment.items() if v is None)
        env_args = unset + " " + " ".join(f"{k}='{v}'" for k, v in environment.items()
                                          if v is not None)
        program = " ".join(f"'{part}'" for part in command)
        d = self.workdir
        script = (f"stty -a > {d}/stty-before; echo BEFORE-QUORBEL; "
                  f"while [ ! -e {d}/go ]; do sleep 0.01; done; "
                  f"ulimit -c 0; "
                  f"env -u DISPLAY -u WAYLAND_DISPLAY -u TMUX -u COLORTERM {env_args} {program}"
                  f"{' <&-' if stdin == 'closed' else ' < ' + stdin if stdin else ''}"
                  f"{' > ' + stdout if stdout else ''}"
                  f" 2> {d}/stderr; "
                  f"echo $? > {d}/status.tmp; mv {d}/status.tmp {d}/status; "
                  f"stty -a > {d}/stty-after; exec sleep 600")
        self.tmux("new-session", "-d", "-x", str(self.columns), "-y", str(self.rows),
                  "sh", "-c", script)
        wait_for("the pane's shell", lambda: "BEFORE-QUORBEL" in self.text())
        self.flags_before = self.flags()
        if record:
            self.tmux("pipe-pane", "-O", f"cat > {d}/written")
        open(os.path.join(d, "go"), "w").close()
        # Raw mode comes before the alternate screen: from then on keys arrive as typed.
        if entered:
            wait_for("the program's start", lambda: self.flags().startswith("1 "))

    def start_shell(self, environment=None):
        """An interactive bash in the pane, with job control, its prompt "$ " and the
        program's environment (as start gives it); lines are typed with type_line."""
        environment = {"TERM": "tmux-256color", **(environment or {})}
        env = ["env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "TMUX", "-u", "COLORTERM"]
        env += [f"-u{k}" for k, v in environment.items() if v is None]
        env += [f"{k}={v}" for k, v in environment.items() if v is not None]
        self.tmux("new-session", "-d", "-x", str(self.columns), "-y", str(self.rows),
                  *env, "PS1=$ ", "bash", "--norc", "--noprofile", "-i")
        wait_for("the shell's prompt", lambda: self.text().rstrip().endswith("$"))
        self.type_line("ulimit -c 0")
        self.flags_before = self.flags()

    def written(self):
        """The bytes the pane was sent since start(record=True)."""
        with open(os.path.join(self.workdir, "written"), "rb") as output:
            return output.read()

    def type_line(self, line):
        self.tmux("send-keys", "-l", line)
        self.tmux("send-keys", "Enter")

    def flags(self):
        """Alternate screen, cursor shown, autowrap, and the mouse reports asked for (any,
        presses and releases, SGR's form)."""
        return self.tmux("display", "-p", "#{alternate_on} #{cursor_flag} #{wrap_flag} "
                         "#{mouse_any_flag} #{mouse_standard_flag} #{mouse_sgr_flag}").strip()

    def click(self, column, row, button=0):
        """A press and a release of `button` at terminal cell (column, row), from 1, as xterm
        reports them in SGR's form."""
        self.tmux("send-keys", "-l", f"\x1b[<{button};{column};{row}M\x1b[<{button};{column};{row}m")

    def capture(self):
        return parse_capture(self.tmux("capture-pane", "-p", "-e", "-N"), self.rows, self.columns)

    def origin(self):
        return origin(self.columns, self.rows)

    def title(self):
        return self.tmux("display", "-p", "#{pane_title}").strip()

    def check(self, replay):
        return check_screen(self.grid(), replay, self.columns, self.rows)

    def grid(self):
        return self.capture()[0]

    def text(self):
        return self.tmux("capture-pane", "-p", "-N")

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def resize(self, columns, rows):
        self.columns, self.rows = columns, rows
        self.tmux("resize-window", "-x", str(columns), "-y", str(rows))

    def program_pid(self):
        shell = self.tmux("display", "-p", "#{pane_pid}").strip()
        path = f"/proc/{shell}/task/{shell}/children"
        return int(wait_for("the program's process", lambda: open(path).read().split())[0])

    def exit_status(self):
        path = os.path.join(self.workdir, "status")
        return int(wait_for("the program's end", lambda: os.path.exists(path) and
                            open(path).read().strip() or None))

    def check_restored(self):
        """The terminal as it was before: settings, alternate screen, cursor, autowrap, and
        the shell's own text back on the screen. (The program's standard error goes to a file,
        so a sanitizer's crash report does not scroll that text away.)"""
        stty_after = os.path.join(self.workdir, "stty-after")
        wait_for("stty after the end", lambda: os.path.exists(stty_after) and
                 os.path.getsize(stty_after) > 0)
        def settings(name):  # all but the size, which a test may have changed
            text = open(os.path.join(self.workdir, name)).read()
            return re.sub(r"rows \d+; columns \d+;", "", text)
        before, after = settings("stty-before"), settings("stty-after")
        assert before == after, f"terminal settings changed:\n{before}\n{after}"
        wait_for("flags as before", lambda: self.flags() == self.flags_before)
        assert self.flags_before == "0 1 1 0 0 0", self.flags_before
        assert "BEFORE-QUORBEL" in self.text(), self.text()

    def close(self):
        if self.server:
            self.tmux("kill-server", check=False)
            processes.stop(self.server)
        shutil.rmtree(self.workdir, ignore_errors=True)
