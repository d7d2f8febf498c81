"""Runs quorbel on a pseudo-terminal that answers its queries as a chosen terminal would, and
decodes the images it draws: fake_terminal.py CASE QUORBEL REPLAY.

Sixel images are decoded by libsixel (through ctypes), kitty graphics by hand."""
import atexit
import base64
import ctypes
import os
import pty
import re
import select
import shutil
import struct
import sys
import tempfile
import termios
import threading
import fcntl
import time
import zlib

from tmux_terminal import (ANSI_TO_VGA, DEADLINE, Cell, Replay, VGA, check_screen, load_palette,
                           origin, processes, wait_for)

COLUMNS, ROWS, CELL_W, CELL_H = 100, 40, 8, 16


class FakeTerminal:
    def __init__(self, quorbel, answers, environment=None, size=None):
        # query bytes -> reply bytes, or a list of (seconds after the query, bytes): an answer
        # that comes late and in pieces, as over a slow link
        self.answers = answers
        self.output = b""
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color"}
        env.update(environment or {})
        for keep in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if keep in os.environ:
                env[keep] = os.environ[keep]
        self.started = time.monotonic()
        parent = os.getpid()
        pid, fd = pty.fork()
        if pid == 0:
            processes.fork_child(parent)
            columns, rows = size or (COLUMNS, ROWS)
            size = struct.pack("HHHH", rows, columns, columns * CELL_W, rows * CELL_H)
            fcntl.ioctl(0, termios.TIOCSWINSZ, size)
            os.execve(quorbel, [quorbel], env)
        self.pid, self.fd = pid, fd
        processes.watch_pid(pid)  # ended at the driver's exit if a check failed first
        self.lock = threading.Lock()
        self.closed = False
        self.late = []  # for each answer in pieces: when its query was seen, when each piece went
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        """Reads what the program writes and answers its queries at once, as a terminal does."""
        pending = b""
        while True:
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            with self.lock:
                self.output += chunk
            pending += chunk
            while True:
                found = [(pending.find(q), q) for q in self.answers]
                found = [(at, q) for at, q in found if at >= 0]
                if not found:
                    break
                at, query = min(found)
                answer = self.answers[query]
                if isinstance(answer, bytes):
                    os.write(self.fd, answer)
                else:
                    threading.Thread(target=self._answer_later, args=(answer,),
                                     daemon=True).start()
                pending = pending[at + len(query):]
            pending = pending[-64:]  # a query cut in two
        self.closed = True

    def _answer_later(self, pieces):
        start = time.monotonic()
        sent = []
        self.late.append((start, sent))
        for seconds, piece in pieces:
            time.sleep(max(0, start + seconds - time.monotonic()))
            try:
                os.write(self.fd, piece)
            except OSError:
                return  # the program has ended
            sent.append(time.monotonic())

    def written(self):
        """What the program has written so far (read and answered in the background: a check
        waits for what it expects in it)."""
        with self.lock:
            return self.output

    def type(self, data):
        os.write(self.fd, data)

    def finish(self, keys=b"q"):
        """Quits with Q from play (or with `keys`) and returns the exit status."""
        self.type(keys)
        # waitid gives None until the program has ended.
        end = wait_for("the program's end",
                       lambda: os.waitid(os.P_PID, self.pid, os.WEXITED | os.WNOHANG))
        wait_for("the last output", lambda: self.closed)
        return end.si_status if end.si_code == os.CLD_EXITED else -end.si_status


class Sixel:
    def __init__(self):
        self.lib = ctypes.CDLL("libsixel.so.1")
        self.lib.sixel_decode_raw.argtypes = [
            ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte)),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte)), ctypes.POINTER(ctypes.c_int),
            ctypes.c_void_p]

    def paint(self, stream, canvas):
        """Each "CSI row;col H" followed by a sixel image, painted onto the canvas. The image
        is centred, with the row below it that sixel needs."""
        top, left = (ROWS - 31) // 2, (COLUMNS - 80) // 2
        for m in re.finditer(rb"\x1b\[(\d+);(\d+)H(\x1bP[^\x1b]*\x1b\\)", stream):
            row, column, data = int(m.group(1)) - 1 - top, int(m.group(2)) - 1 - left, m.group(3)
            w, h = map(int, re.search(rb'"1;1;(\d+);(\d+)', data).groups())
            pixels = ctypes.POINTER(ctypes.c_ubyte)()
            palette = ctypes.POINTER(ctypes.c_ubyte)()
            width, height, colours = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
            status = self.lib.sixel_decode_raw(data, len(data), ctypes.byref(pixels),
                                               ctypes.byref(width), ctypes.byref(height),
                                               ctypes.byref(palette), ctypes.byref(colours), None)
            assert status == 0, status
            for y in range(h):
                for x in range(w):
                    i = pixels[y * width.value + x]
                    rgb = tuple(palette[i * 3 + k] for k in range(3))
                    near = [n for n, c in enumerate(VGA)
                            if all(abs(a - b) <= 2 for a, b in zip(c, rgb))]
                    canvas[(row * CELL_H + y) * 640 + column * CELL_W + x] = near[0] if near else -1


class CellScreen:
    """The terminal's cells as what the program writes leaves them, in the forms it writes
    (cursor moves, colours in 16 colours, clears; other sequences and strings are skipped), as
    rows of Cells in VGA colours for check_screen."""

    def __init__(self):
        self.grid = [[Cell(" ", None, None) for _ in range(COLUMNS)] for _ in range(ROWS)]
        self.row = self.column = 0
        self.fg = self.bg = None

    def feed(self, stream):
        text = stream.decode("utf-8", "replace")
        for m in re.finditer(r"\x1b\[([0-9;?]*)([A-Za-z])|\x1b[]_P^][^\x07\x1b]*(?:\x07|\x1b\\)"
                             r"|\x1b.|([^\x1b])", text):
            params, final, char = m.group(1), m.group(2), m.group(3)
            if char is not None:
                if char >= " " and self.row < ROWS and self.column < COLUMNS:
                    self.grid[self.row][self.column] = Cell(char, self.fg, self.bg)
                    self.column += 1
                continue
            if final is None or params.startswith("?"):
                continue
            values = [int(v) if v else 0 for v in params.split(";")]
            if final == "H":
                row, column = (values + [1])[:2] if params else (1, 1)
                self.row, self.column = max(row, 1) - 1, max(column, 1) - 1
            elif final == "C":
                self.column += max(1, values[0])
            elif final == "J" and values[0] == 2:
                self.grid = [[Cell(" ", self.fg, self.bg) for _ in range(COLUMNS)]
                             for _ in range(ROWS)]
            elif final == "K" and values[0] == 2 and self.row < ROWS:
                self.grid[self.row] = [Cell(" ", self.fg, self.bg) for _ in range(COLUMNS)]
            elif final == "m":
                for v in values:
                    if v == 0:
                        self.fg = self.bg = None
                    elif 30 <= v <= 37 or 90 <= v <= 97:
                        self.fg = ANSI_TO_VGA[v - 30 if v < 90 else v - 90 + 8]
                    elif 40 <= v <= 47 or 100 <= v <= 107:
                        self.bg = ANSI_TO_VGA[v - 40 if v < 100 else v - 100 + 8]


def paint_kitty(stream, canvas, frames=True):
    """Kitty images; the whole one is placed at the cell that centres it. Without `frames`, as
    a terminal that ignores updates sent as the image's animation frames."""
    top, left = (ROWS - 30) // 2, (COLUMNS - 80) // 2
    placed = f"\x1b[{top + 1};{left + 1}H\x1b_Ga=d".encode()
    assert b"\x1b_Ga=T" not in stream or placed in stream, stream[:200]
    keys, payload = {}, b""
    for m in re.finditer(rb"\x1b_G([^;\x1b]*)(?:;([^\x1b]*))?\x1b\\", stream):
        keys.update(dict(kv.split(b"=", 1) for kv in m.group(1).split(b",") if b"=" in kv))
        payload += m.group(2) or b""
        if keys.get(b"m") == b"1":
            continue
        if keys.get(b"a") in (b"T", b"f") and payload and (frames or keys[b"a"] == b"T"):
            w, h = int(keys[b"s"]), int(keys[b"v"])
            left = int(keys.get(b"x", b"0")) if keys[b"a"] == b"f" else 0
            top = int(keys.get(b"y", b"0")) if keys[b"a"] == b"f" else 0
            rgb = zlib.decompress(base64.b64decode(payload))
            for y in range(h):
                for x in range(w):
                    p = tuple(rgb[(y * w + x) * 3:(y * w + x) * 3 + 3])
                    canvas[(top + y) * 640 + left + x] = VGA.index(p) if p in VGA else -1
        keys, payload = {}, b""


def image_case(answers, paint, restore_marks, setup_marks=()):
    def run(quorbel, replay_tool):
        term = FakeTerminal(quorbel, answers)
        workdir = tempfile.mkdtemp(prefix="quorbel-image-")
        atexit.register(shutil.rmtree, workdir, True)
        canvas = [-1] * (640 * 480)
        painted = 0  # bytes of output already painted

        def paint_new():
            nonlocal painted
            output = term.written()
            end = output.rfind(b"\x1b\\") + 2  # only whole sequences
            if end > painted:
                paint(output[painted:end], canvas)
                painted = end
        typed = []
        for keys in ([], ["1"], ["Enter"], ["Right", "Enter"], ["Down", "Enter"]):
            before = len(term.written())
            term.type(b"".join({"Enter": b"\r", "Right": b"\x1b[C", "Down": b"\x1bOB"}
                               .get(k, k.encode()) for k in keys))
            typed += keys
            want = [p for row in Replay(replay_tool, typed, workdir).pixels for p in row]
            wait_for(f"the image after {typed}", lambda: paint_new() or canvas == want)
            if typed:  # a key redraws a rectangle, not the whole screen
                assert len(term.written()) - before < 20000, len(term.written()) - before
        for mark in setup_marks:
            assert mark in term.written(), mark
        assert term.finish() == 0
        tail = term.written()[-800:]
        for mark in restore_marks + [b"\x1b[?1049l", b"\x1b[?25h", b"\x1b[?7h"]:
            assert mark in tail, (mark, tail)
    return run


def silent(quorbel, replay_tool):
    """A terminal that answers nothing: the program stops waiting and draws cells."""
    term = FakeTerminal(quorbel, {})
    wait_for("the title in cells", lambda: b"Korvane" in term.written())
    elapsed = time.monotonic() - term.started
    assert elapsed < 2, elapsed
    assert b"\x1bP" not in term.written() and b"\x1b_Ga=T" not in term.written()
    term.type(b"1\r")
    assert term.finish() == 0


def keys_during_probe(quorbel, replay_tool):
    """A key typed while the program waits for the terminal's answers is kept for the game."""
    term = FakeTerminal(quorbel, {})
    wait_for("the queries", lambda: b"\x1b[c" in term.written())
    term.type(b"1")
    term.type(b"\x1b[?62;22c")
    wait_for("the selection screen", lambda: b"Puzzle" in term.written())
    term.type(b"\r")
    assert term.finish() == 0


def answers_straddling_the_wait(quorbel, replay_tool):
    """Answers that begin 125 ms after the start-up questions, the rest of a palette answer
    32 ms later, past the 150 ms wait (a link with a 150 ms round trip): the answer is finished
    as an answer, and nothing of it reaches the game as keys (its "1" chose the selection
    screen, "Puzzle 1"). The palette slot it answers for is set. A machine too busy to write
    the pieces on time (the first after the wait, or the rest past the 50 ms that a sequence
    waits for its next byte) has not tried the case, and it is tried again."""
    whole = b"".join(PALETTE[f"\x1b]4;{n};?\x07".encode()] for n in range(16)) + b"\x1b[?62;22c"
    cut = whole.index(b"\x1b]4;1;") + len(b"\x1b]4;")
    for _ in range(5):
        term = FakeTerminal(quorbel, {b"\x1b[c": [(0.125, whole[:cut]), (0.157, whole[cut:])]})
        wait_for("the title", lambda: b"Korvane" in term.written())
        # Typed only once the answer is all there: a key typed inside it is part of it.
        wait_for("both pieces sent", lambda: term.late and len(term.late[0][1]) == 2)
        seen, (first, rest) = term.late[0]
        if first - seen < 0.140 and rest - seen > 0.152 and rest - first < 0.046:
            term.type(b"3")  # the editor, from the title only
            wait_for("the editor", lambda: b"escape" in term.written())
            assert b"Puzzle" not in term.written()
            assert b"\x1b]4;1;rgb:aa/00/00\x1b\\" in term.written()  # VGA red in ANSI slot 1
            assert term.finish(b"\x03\x03") == 0
            return
        term.finish(b"\x03\x03")
        print(f"the pieces went {first - seen:.3f} and {rest - seen:.3f} s after the query: "
              "again", flush=True)
    raise AssertionError("the machine never wrote the pieces on time")


def click_far_off(quorbel, replay_tool):
    """A terminal that tells a cell far larger than any (4372 x 360 pixels) and then a click
    far off the screen: nothing happens (the place is computed without overflow; before, the
    wrapped product put this click on the title's first line)."""
    term = FakeTerminal(quorbel, {b"\x1b_Gi=31,": b"\x1b_Gi=31;OK\x1b\\", **PIXEL_CLICKS,
                                  b"\x1b[16t": b"\x1b[6;360;4372t", b"\x1b[c": b"\x1b[?62;22c"})
    wait_for("the image", lambda: b"\x1b_Ga=T" in term.written())
    workdir = tempfile.mkdtemp(prefix="quorbel-image-")
    atexit.register(shutil.rmtree, workdir, True)
    for column, row in ((982391, 6), (999999, 999999), (1, 999999)):
        term.type(f"\x1b[<0;{column};{row}M\x1b[<0;{column};{row}m".encode())
    term.type(b"3")  # the editor from the title; nothing from the selection screen
    canvas = [-1] * (640 * 480)
    want = [p for line in Replay(replay_tool, ["3"], workdir).pixels for p in line]
    wait_for("the editor", lambda: paint_kitty(term.written(), canvas) or
             canvas == want)
    assert term.finish(b"\x03\x03") == 0


# Board cell (row, column) pressed by a click on it.
def board_click(row, column):
    return f"click:{10 * column + 5},{10 * row + 5}"


def konsole(quorbel, replay_tool):
    """A terminal that answers the kitty graphics query but ignores the updates sent as the
    image's frames, and reports clicks by character cell only, its cells 8 x 17 pixels (as
    Konsole does): it is shown cells, where a click on each board row presses that row (on the
    image a cell of 17 pixels covers parts of two rows)."""
    term = FakeTerminal(quorbel, {b"\x1b_Gi=31,": b"\x1b_Gi=31;OK\x1b\\",
                                  b"\x1b[?1016$p": b"\x1b[?1016;0$y", b"\x1b[16t": b"\x1b[6;17;8t",
                                  b"\x1b[c": b"\x1b[?62;22c"})
    workdir = tempfile.mkdtemp(prefix="quorbel-konsole-")
    atexit.register(shutil.rmtree, workdir, True)

    def shows(keys):
        replay = Replay(replay_tool, keys, workdir)
        last = []

        def same():
            screen = CellScreen()
            screen.feed(term.written())
            last[:] = check_screen(screen.grid, replay, COLUMNS, ROWS)
            return not last
        try:
            wait_for(f"the cells after {keys}", same)
        except AssertionError:
            raise AssertionError("\n".join(last[:10]))
    shows([])
    keys = ["1", "Enter"]
    term.type(b"1\r")
    shows(keys)
    top, left = origin(COLUMNS, ROWS)
    for r, c in ((0, 0), (1, 1), (2, 3), (3, 2), (4, 4), (1, 4), (4, 0)):
        row, column = top + (3 * r + 2) // 2, left + 3 * c + 1
        term.type(f"\x1b[<0;{column + 1};{row + 1}M\x1b[<0;{column + 1};{row + 1}m".encode())
        keys.append(board_click(r, c))
        shows(keys)
    assert b"\x1b_Ga=T" not in term.written()
    assert term.finish() == 0


def clicks_in_pixels(quorbel, replay_tool):
    """Where the terminal reports clicks in pixels (mode 1016, as xterm and kitty answer), the
    image is shown, and a click presses the board cell under the pointer on every board row."""
    term = FakeTerminal(quorbel, {b"\x1b_Gi=31,": b"\x1b_Gi=31;OK\x1b\\",
                                  b"\x1b[?1016$p": b"\x1b[?1016;2$y",
                                  b"\x1b[>0q": b"\x1bP>|kitty(0.26.5)\x1b\\", b"\x1b[c": b"\x1b[?62;22c"})
    workdir = tempfile.mkdtemp(prefix="quorbel-image-")
    atexit.register(shutil.rmtree, workdir, True)
    canvas = [-1] * (640 * 480)
    wait_for("the image", lambda: b"\x1b_Ga=T" in term.written())
    keys = ["1", "Enter"]
    term.type(b"1\r")
    top, left = (ROWS - 30) // 2, (COLUMNS - 80) // 2
    for r, c in ((None, None), (0, 0), (1, 1), (2, 3), (3, 2), (4, 4), (1, 4), (4, 0)):
        if r is not None:
            x, y = left * CELL_W + 10 * c + 5 + 1, top * CELL_H + 10 * r + 5 + 1  # from 1
            term.type(f"\x1b[<0;{x};{y}M\x1b[<0;{x};{y}m".encode())
            keys.append(board_click(r, c))
        want = [p for line in Replay(replay_tool, keys, workdir).pixels for p in line]
        wait_for(f"the image after {keys}", lambda: paint_kitty(term.written(), canvas) or
                 canvas == want)
    assert b"\x1b[?1016h" in term.written()
    assert term.finish() == 0


def notice_in_title(quorbel, replay_tool):
    """An image that fills the terminal leaves no row for the notice after a first Ctrl+C: it
    goes in the title, pushed and popped again, where the terminal answers the version query
    (it keeps a stack of titles); where it does not answer, the title is not touched."""
    for version in (b"\x1bP>|kitty(0.26.5)\x1b\\", b""):
        answers = {b"\x1b_Gi=31,": b"\x1b_Gi=31;OK\x1b\\", **PIXEL_CLICKS,
                   b"\x1b[c": b"\x1b[?62;22c"}
        if version:
            answers[b"\x1b[>0q"] = version
        term = FakeTerminal(quorbel, answers, size=(80, 30))
        wait_for("the image", lambda: b"\x1b_Ga=T" in term.written())
        term.type(b"\x03")
        shown = b"\x1b[22;0t\x1b]2;Ctrl+C again quits.\x1b\\"
        if version:
            wait_for("the notice in the title", lambda: shown in term.written())
            term.type(b"x")  # nothing on the title screen, but the notice goes
            wait_for("the title back", lambda: b"\x1b[23;0t" in term.written().split(shown)[1])
        assert term.finish(b"\x03\x03") == 0
        assert (b"\x1b]2;" in term.written()) == bool(version), term.written()[-200:]


DA1_SIXEL = b"\x1b[?62;4;22c"
# Clicks reported in pixels (mode 1016), which an image needs where clicks are read.
PIXEL_CLICKS = {b"\x1b[?1016$p": b"\x1b[?1016;2$y"}
# A palette whose slots answer the OSC 4 query; slot n holds "rgb:nnnn/0000/0000".
PALETTE = {f"\x1b]4;{n};?\x07".encode(): f"\x1b]4;{n};rgb:{n:04x}/0000/0000\x07".encode()
           for n in range(16)}
CASES = {
    # 16 colours and a palette that can be set: the VGA colours go into the ANSI slots
    # (brown, VGA 6, is ANSI 3) and each slot is set back to what it answered at the end.
    "image_sixel": image_case({**PALETTE, **PIXEL_CLICKS, b"\x1b[16t": b"\x1b[6;16;8t",
                               b"\x1b[c": DA1_SIXEL},
                              Sixel().paint, [b"\x1b]4;0;rgb:0000/0000/0000\x1b\\",
                                              b"\x1b]4;15;rgb:000f/0000/0000\x1b\\"],
                              [b"\x1b]4;3;rgb:aa/55/00\x1b\\"]),
    "image_kitty": image_case({b"\x1b_Gi=31,": b"\x1b_Gi=31;OK\x1b\\", **PIXEL_CLICKS,
                               b"\x1b[>0q": b"\x1bP>|kitty(0.26.5)\x1b\\",
                               b"\x1b[?2026$p": b"\x1b[?2026;2$y", b"\x1b[c": b"\x1b[?62;22c"},
                              paint_kitty, [b"\x1b_Ga=d", b"\x1b[?2026l"]),
    # Another terminal of kitty's graphics, which may not show updates sent as frames of the
    # image: it is sent whole.
    "image_kitty_without_frames": image_case({b"\x1b_Gi=31,": b"\x1b_Gi=31;OK\x1b\\",
                                              **PIXEL_CLICKS, b"\x1b[c": b"\x1b[?62;22c"},
                                             lambda stream, canvas: paint_kitty(stream, canvas,
                                                                                False),
                                             [b"\x1b_Ga=d"]),
    "konsole": konsole,
    "clicks_in_pixels": clicks_in_pixels,
    "image_none_when_silent": silent,
    "keys_during_probe": keys_during_probe,
    "answers_straddling_the_wait": answers_straddling_the_wait,
    "click_far_off": click_far_off,
    "notice_in_title": notice_in_title,
}


def main():
    if sys.argv[1] == "--list":
        print("\n".join(CASES))
        return
    load_palette(sys.argv[3])
    CASES[sys.argv[1]](*sys.argv[2:4])
    print(f"{sys.argv[1]}: ok")


if __name__ == "__main__":
    main()
