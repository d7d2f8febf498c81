"""The game in real terminals under Xvfb, read back from screenshots of their windows:
real_terminals.py CASE QUORBEL REPLAY.

Each case is one Debian terminal as it starts (its own TERM). Where it shows images (xterm as a
VT340, kitty) the 640 x 480 image is found in the screenshot, compared pixel for pixel with the
replay tool's screen, and must be centred by its real size. Where it shows cells (xterm as
"xterm", rxvt-unicode, st, mlterm) the half-block board is read back sub-pixel by sub-pixel, in
the exact VGA colours. Either way a click on a board cell (xdotool moves the real pointer)
presses that cell. After Q every palette colour answers as before the game."""
import os
import shutil
import subprocess
import sys
import tempfile

from tmux_terminal import VGA, Replay, compacted_board, processes, wait_for

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import xvfb  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = "quorbel-real-terminal"
COLUMNS, ROWS = 100, 36
FONT = "DejaVu Sans Mono"  # fonts-dejavu-core


def command(workdir, quorbel):
    return [sys.executable, os.path.join(HERE, "in_terminal.py"), workdir, quorbel]


# How each terminal is started (its title, size and font set), and what it shows: "cells",
# "sixel" or "kitty".
CLIENTS = {
    "xterm": (lambda cmd: ["xterm", "-T", TITLE, "-fa", FONT, "-fs", "13", "-geometry",
                           f"{COLUMNS}x{ROWS}+0+0", "-e", *cmd], "cells"),
    "xterm_vt340": (lambda cmd: ["xterm", "-ti", "vt340", "-T", TITLE, "-fa", FONT, "-fs", "13",
                                 "-geometry", f"{COLUMNS}x{ROWS}+0+0", "-e", *cmd], "sixel"),
    "urxvt": (lambda cmd: ["urxvt", "+sb", "-title", TITLE, "-fn", f"xft:{FONT}:pixelsize=16",
                           "-geometry", f"{COLUMNS}x{ROWS}+0+0", "-e", *cmd], "cells"),
    "st": (lambda cmd: ["stterm", "-t", TITLE, "-f", f"{FONT}:pixelsize=16", "-g",
                        f"{COLUMNS}x{ROWS}+0+0", "-e", *cmd], "cells"),
    # mlterm shows sixel but reports clicks by character cell only: it is shown cells.
    "mlterm": (lambda cmd: ["mlterm", "-T", TITLE, "-w", "16", "-g", f"{COLUMNS}x{ROWS}+0+0",
                            "-e", *cmd], "cells"),
    "kitty": (lambda cmd: ["kitty", "--config", "NONE", "--title", TITLE, "-o",
                           f"font_family={FONT}", "-o", "font_size=12", "-o",
                           f"initial_window_width={COLUMNS}c", "-o",
                           f"initial_window_height={ROWS}c", "-o", "remember_window_size=no",
                           *cmd], "kitty"),
}


class Window:
    """The terminal's window on the X server: screenshots, keys and clicks."""

    def __init__(self, env):
        self.env = env
        found = wait_for("the terminal's window", lambda: self.xdotool(
            "search", "--onlyvisible", "--name", f"^{TITLE}$", check=False).split())
        self.id = found[0]
        info = self.run(["xwininfo", "-id", self.id])
        values = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
        self.width, self.height = int(values["Width"]), int(values["Height"])
        self.xdotool("windowfocus", self.id)

    def run(self, argv, check=True):
        done = processes.run(argv, env=self.env, capture_output=True, timeout=60)
        if check and done.returncode != 0:
            raise AssertionError(f"{argv} failed: {done.stderr.decode()}")
        return done.stdout.decode()

    def xdotool(self, *args, check=True):
        return self.run(["xdotool", *args], check=check)

    def keys(self, *names):
        self.xdotool("key", "--delay", "30", *names)

    def click(self, x, y):
        self.xdotool("mousemove", "--window", self.id, str(x), str(y))
        self.xdotool("click", "1")

    def shot(self):
        """The window's pixels as rows of (r, g, b)."""
        raw = processes.run(["import", "-window", self.id, "-depth", "8", "rgb:-"],
                            env=self.env, capture_output=True, timeout=60).stdout
        w = self.width
        return [[tuple(raw[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)]
                for y in range(len(raw) // (3 * w))]


def near(a, b, slack):
    return all(abs(p - q) <= slack for p, q in zip(a, b))


def find_image(shot, replay, slack):
    """Where the replay's screen lies in the screenshot (its top-left pixel), or None: the
    first pixel of the screen that is not black, found in the screenshot, and then every
    pixel of the screen there."""
    first = next((x, y) for y in range(480) for x in range(640) if replay.pixels[y][x] != 0)
    colour = VGA[replay.pixels[first[1]][first[0]]]
    for y, row in enumerate(shot):
        for x, pixel in enumerate(row):
            if near(pixel, colour, slack):
                left, top = x - first[0], y - first[1]
                if left < 0 or top < 0 or top + 480 > len(shot) or left + 640 > len(row):
                    return None
                for sy in range(480):
                    line = shot[top + sy]
                    for sx in range(640):
                        if not near(line[left + sx], VGA[replay.pixels[sy][sx]], slack):
                            return None
                return left, top
    return None


def read_board(shot, replay):
    """The half-block board in the screenshot as sub-pixels of VGA colours (None where a
    colour is no VGA colour), measured by its outline: the first pixel in the colour of its
    top-left corner is that corner (a scrollbar may come first); its top line runs 16 cells
    across and its left line 8 rows down, neither of them black nor the terminal's own
    background (the window's lower right corner). Also where it is: its corner and the size of
    a cell, in the window's pixels."""
    picture = compacted_board(replay)[1]
    background = shot[-1][-1]
    corner = VGA[picture[0][0]]
    start = next(((x, y) for y, row in enumerate(shot) for x, p in enumerate(row)
                  if p == corner), None)
    if start is None:
        return None, None
    x0, y0 = start
    row = shot[y0]
    width = next((n for n in range(len(row) - x0) if row[x0 + n] in ((0, 0, 0), background)),
                 len(row) - x0)
    height = next((n for n in range(len(shot) - y0) if shot[y0 + n][x0] in ((0, 0, 0), background)),
                  len(shot) - y0)
    cw, ch = width / len(picture[0]), height / (len(picture) / 2)
    return [[VGA.index(p) if p in VGA else None
             for p in (shot[int(y0 + (y + 0.5) * ch / 2)][int(x0 + (x + 0.5) * cw)]
                       for x in range(len(picture[0])))]
            for y in range(len(picture))], (x0, y0, cw, ch)


def run_case(name, quorbel, replay_tool):
    start, shows = CLIENTS[name]
    workdir = tempfile.mkdtemp(prefix=f"quorbel-{name}-")
    server = client = None
    try:
        server, display = xvfb.start("1280x1024")
        env = xvfb.environment(display, {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                                         "HOME": workdir, "LANG": "C.UTF-8",
                                         "LIBGL_ALWAYS_SOFTWARE": "1"})
        for keep in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if keep in os.environ:
                env[keep] = os.environ[keep]
        client = processes.start(start(command(workdir, quorbel)), env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        path = os.path.join(workdir, "palette-before")
        wait_for("the terminal's palette", lambda: os.path.exists(path), deadline=60)
        window = Window(env)
        before = open(path).read()
        slack = 3 if shows == "sixel" else 0  # sixel colours go through percentages
        # A click on board cell (row 1, column 3) presses the cell the pointer is on (a
        # character cell taller than the board's rows covers parts of two).
        click = "click:35,15"
        if shows == "cells":
            keys = ["1", "Enter", "Right", "Enter"]
            window.keys("1", "Return", "Right", "Return")
            last = []

            def board(keys):
                want = compacted_board(Replay(replay_tool, keys, workdir))[1]

                def same():
                    last[:] = read_board(window.shot(), Replay(replay_tool, keys, workdir))
                    return last[0] == want
                try:
                    wait_for("the board in exact colours", same, deadline=60, step=0.2)
                except AssertionError:
                    raise AssertionError(f"{last[0]}\nnot\n{want}")
                return last[1]
            x0, y0, cw, ch = board(keys)
            # The inside of board cell (r, c) is sub-pixels 3c + 1 and 3r + 1 to 3c + 2, 3r + 2.
            window.click(int(x0 + 10.5 * cw), int(y0 + (3 * 1 + 2) * ch / 2))
            board(keys + [click])
        else:
            replay = Replay(replay_tool, [], workdir)
            at = wait_for("the title as an image", lambda: find_image(window.shot(), replay,
                                                                      slack), deadline=60,
                          step=0.2)
            # Centred by its real size: the margins either side differ by less than the part
            # of a cell the image leaves and a cell of rounding (two for sixel's row below).
            rows, columns = map(int, open(os.path.join(workdir, "winsize")).read().split()[:2])
            cell_w, cell_h = window.width / columns, window.height / rows
            right, bottom = window.width - at[0] - 640, window.height - at[1] - 480
            assert abs(at[0] - right) <= 2 * cell_w + 4, (at, right, cell_w)
            assert abs(at[1] - bottom) <= 3 * cell_h + 4, (at, bottom, cell_h)
            window.keys("1", "Return")
            replay = Replay(replay_tool, ["1", "Enter"], workdir)
            wait_for("play as an image", lambda: find_image(window.shot(), replay, slack) == at,
                     deadline=60, step=0.2)
            window.click(at[0] + 35, at[1] + 15)
            replay = Replay(replay_tool, ["1", "Enter", click], workdir)
            wait_for("the click's press", lambda: find_image(window.shot(), replay, slack) == at,
                     deadline=60, step=0.2)
        window.keys("q")
        status = os.path.join(workdir, "status")
        wait_for("the game's end", lambda: os.path.exists(status), deadline=60)
        assert open(status).read() == "0", open(status).read()
        after = open(os.path.join(workdir, "palette-after")).read()
        assert after == before, f"palette not put back:\n{before}\n{after}"
    finally:
        if client:
            processes.stop(client)
        if server:
            processes.stop(server)
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    if sys.argv[1] == "--list":
        print("\n".join(CLIENTS))
        return
    run_case(*sys.argv[1:4])
    print(f"{sys.argv[1]}: ok")


if __name__ == "__main__":
    main()
