#!/usr/bin/env python3
"""End-to-end tests of quorbel's desktop window, each in a virtual X server of its own.

Usage: window_e2e.py CASE QUORBEL REPLAY PROBE ICON

Keys and clicks go in through xdotool (the X test extension, as from a keyboard and a mouse);
what the window shows is read back with window_probe and compared, pixel for pixel after
undoing the whole scale, with quorbel-replay's picture of the same keys. ICON is the desktop's
128×128 icon, which the window's own icon must be. None of SDL's variables is set, as users run
the game. Every wait polls for the expected state until a deadline; nothing sleeps for a fixed
time.
"""

import json
import os
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support"))
import processes  # noqa: E402  (every process here ends with the driver, on every path)
from png_reader import read_png  # noqa: E402
import waiting  # noqa: E402
from waiting import Failure, check  # noqa: E402, F401
import xvfb  # noqa: E402

SCREEN = (2560, 1600)  # large enough for the window at scale 3, and for every resize below
DEADLINE = 30.0  # seconds for any one expected state; generous for the sanitizer build
POLL = 0.05

# replay's key tokens and the keys xdotool presses for them
XDOTOOL_KEYS = {"Up": "Up", "Down": "Down", "Left": "Left", "Right": "Right",
                "Enter": "Return", "Esc": "Escape", "0x03": "ctrl+c"}


def wait_until(what, attempt, deadline=DEADLINE):
    return waiting.wait_until(what, attempt, deadline, POLL)


# The window managers the cases run under: each one's command ("{home}" standing for its home),
# and files for its home (a script where the text starts with "#!"). evilwm's default font needs
# xfonts-base, and "fixed" is built into every X server; fluxbox would set its wallpaper with a
# helper that fails here and leaves a message window of its own behind. herbstluftwm, a tiling
# one, gets the rule of its default settings that matters here (new windows take the focus),
# without the panel those start, and marks when it has read them.
HERBSTLUFTWM_START = """#!/bin/sh
herbstclient rule focus=on
herbstclient new_attr bool my_quorbel_ready true
"""
WINDOW_MANAGERS = {"evilwm": (["evilwm", "-fn", "fixed"], {}), "openbox": (["openbox"], {}),
                   "fluxbox": (["fluxbox"], {".fluxbox/overlay": "background: none\n"}),
                   "icewm": (["icewm"], {}),
                   "herbstluftwm": (["herbstluftwm", "--autostart", "{home}/autostart"],
                                    {"autostart": HERBSTLUFTWM_START})}


class XServer:
    """Xvfb on a free display number (it picks one itself), optionally with a window manager
    (one of WINDOW_MANAGERS, or evilwm for True)."""

    def __init__(self, tmp, window_manager=False, screen=SCREEN):
        self.process = self.window_manager = None
        self.screen = screen
        self.tiling = False
        try:
            self._start(tmp, "evilwm" if window_manager is True else window_manager)
        except BaseException:
            self.close()
            raise

    def _start(self, tmp, window_manager):
        self.process, self.display = xvfb.start(f"{self.screen[0]}x{self.screen[1]}",
                                                deadline=DEADLINE,
                                                stderr=open(os.path.join(tmp, "xvfb.log"), "w"))
        self.env = xvfb.environment(self.display)
        if window_manager:
            # A home of its own, where fluxbox and icewm write their first settings.
            home = os.path.join(tmp, "home")
            command, files = WINDOW_MANAGERS[window_manager]
            for name, text in files.items():
                path = os.path.join(home, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as file:
                    file.write(text)
                if text.startswith("#!"):
                    os.chmod(path, 0o755)
            os.makedirs(home, exist_ok=True)
            self.window_manager = processes.start(
                [word.replace("{home}", home) for word in command], env=dict(self.env, HOME=home),
                stdout=subprocess.DEVNULL, stderr=open(os.path.join(tmp, "wm.log"), "w"))
            self.tiling = window_manager == "herbstluftwm"
            wait_until("the window manager", self._managed)

    def _managed(self, reason):
        # A window manager announces itself with _NET_SUPPORTING_WM_CHECK on the root window,
        # and the work area it leaves to windows with _NET_WORKAREA; herbstluftwm, which has no
        # work area, with the mark its start script sets.
        if self.tiling:
            out = self.run(["herbstclient", "attr", "my_quorbel_ready"], check=False)
            reason.append(out.strip())
            return True if out.strip() == "true" else None
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA"],
                       check=False)
        reason.append(out.strip())
        return True if "window id" in out and "_NET_WORKAREA(CARDINAL)" in out else None

    def work_area(self):
        """The work area's size as the window manager says."""
        out = self.run(["xprop", "-root", "_NET_WORKAREA"])
        values = [int(word) for word in out.split("=", 1)[1].replace(",", " ").split()]
        return values[2], values[3]

    def frame(self, window):
        """The width and height the window manager's frame adds to the window."""
        out = self.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"])
        left, right, top, bottom = (int(word) for word in
                                    out.split("=", 1)[1].replace(",", " ").split())
        return left + right, top + bottom

    def run(self, command, check=True):
        done = subprocess.run(command, env=self.env, capture_output=True, text=True)
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {done.stdout}{done.stderr}")
        return done.stdout

    def close(self):
        for process in (self.window_manager, self.process):
            if process:
                processes.stop(process, 10)


class Game:
    """One run of quorbel on the X server, and what its window shows."""

    def __init__(self, tools, x, stdin=subprocess.DEVNULL, arguments=()):
        self.tools = tools
        self.x = x
        self.stderr_path = os.path.join(tools.tmp, f"quorbel-{time.monotonic_ns()}.err")
        self.process = processes.start([tools.quorbel, *arguments], env=x.env, stdin=stdin,
                                       stdout=subprocess.DEVNULL,
                                       stderr=open(self.stderr_path, "w"))
        try:
            self.window = wait_until("the Quorbel window", self._find_window)
            self._check_framebuffer()
            if not x.window_manager:
                # Without a window manager, focus has to be given, and the whole window must be
                # on the screen to be read back.
                x.run(["xdotool", "windowmove", "--sync", self.window, "0", "0"])
                x.run(["xdotool", "windowfocus", "--sync", self.window])
            if stdin is subprocess.DEVNULL:
                # The title drawn: the game waits for keys in the window it will keep. Keys
                # typed before, on a loaded machine, could reach a window not yet taking them.
                self.expect([], "the title screen, before any key")
        except BaseException:
            self.close()
            raise

    def _check_framebuffer(self):
        """On X11 the picture goes into the window's own framebuffer, plain memory: no OpenGL
        renderer (Mesa's DRI driver) behind it, which SDL would otherwise make."""
        with open(f"/proc/{self.process.pid}/maps") as maps:
            gl = any(line.rstrip().endswith("_dri.so") for line in maps)
        check(not gl, "an OpenGL driver is mapped: the framebuffer is a renderer's texture")

    def _find_window(self, reason):
        check(self.process.poll() is None,
              f"quorbel ended with status {self.process.returncode}: {self.stderr()}")
        found = self.x.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                            str(self.process.pid), "--name", "^Quorbel$"], check=False).split()
        reason.append("no visible window named Quorbel")
        return found[0] if found else None

    def stderr(self):
        with open(self.stderr_path) as file:
            return file.read()

    def key(self, *names):
        if not names:
            return
        self.x.run(["xdotool", "key", "--delay", "0", *names])

    def type_tokens(self, tokens):
        self.key(*[XDOTOOL_KEYS.get(token, token) for token in tokens])

    def click_window(self, x, y):
        """The left button at window pixel (x, y)."""
        self.x.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click",
                    "1"])

    def click(self, screen_x, screen_y, placement):
        """The left button on the middle of screen pixel (screen_x, screen_y) as the window
        shows it at `placement` (scale, left, top)."""
        scale = placement["scale"]
        self.click_window(placement["left"] + screen_x * scale + scale // 2,
                          placement["top"] + screen_y * scale + scale // 2)

    def probe(self, *arguments):
        done = subprocess.run([self.tools.probe, arguments[0], self.window, *arguments[1:]],
                              env=self.x.env, capture_output=True, text=True)
        return done.returncode, done.stdout

    def geometry(self, text):
        words = text.split()
        if len(words) >= 10 and words[0] == "scale":
            return {words[i]: int(words[i + 1]) for i in range(0, 10, 2)}
        return None

    def expect(self, tokens, what=None, **placement):
        """Waits until the window shows replay's screen for `tokens` at a whole scale, and the
        scale and offset (and window size) are as given; returns them."""
        expected = self.tools.replay_png(tokens)

        def attempt(reason):
            check(self.process.poll() is None,
                  f"quorbel ended with status {self.process.returncode}: {self.stderr()}")
            status, out = self.probe("match", expected)
            reason.append(out.strip().replace("\n", "; "))
            found = self.geometry(out)
            if status != 0 or found is None:
                return None
            for name, value in placement.items():
                if found[name] != value:
                    reason.append(f"{name} is {found[name]}, want {value}; {out.strip()}")
                    return None
            return found

        try:
            return wait_until(what or f"the screen after {' '.join(tokens) or 'no keys'}",
                              attempt)
        except Failure:
            shot = os.path.join(self.tools.keep, "last-window.ppm")
            self.probe("shot", shot)
            print(f"window picture kept in {shot}, expected {expected}", file=sys.stderr)
            raise

    def wait_exit(self):
        try:
            status = self.process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure("quorbel did not end")
        return status

    def close(self):
        processes.stop(self.process, 0)


class Tools:
    def __init__(self, quorbel, replay, probe, icon, tmp, keep):
        self.quorbel, self.replay, self.probe, self.icon = quorbel, replay, probe, icon
        self.tmp, self.keep = tmp, keep
        self.pictures = {}

    def replay_png(self, tokens):
        key = tuple(tokens)
        if key not in self.pictures:
            path = os.path.join(self.tmp, f"expected-{len(self.pictures)}.png")
            subprocess.run([self.replay, "--png", path, *tokens], check=True)
            self.pictures[key] = path
        return self.pictures[key]

    def palette(self):
        """The game's 16 colours as 0xRRGGBB, as the replay tool prints them."""
        out = subprocess.run([self.replay, "--palette"], check=True, capture_output=True,
                             text=True).stdout.split()
        return [int(rgb, 16) for rgb in out]


def whole_scale_placement(width, height):
    """Where the picture must be in a window of this size: largest whole scale, centred."""
    scale = min(width // 640, height // 480)
    return dict(scale=scale, left=(width - 640 * scale) // 2, top=(height - 480 * scale) // 2,
                width=width, height=height)


# ---- the cases ----

def case_title(tools, x):
    """The first screen, at the largest whole scale that fits the display comfortably."""
    game = Game(tools, x)
    try:
        names = x.run(["xdotool", "getwindowname", game.window]).strip()
        check(names == "Quorbel", f"window title is {names!r}")
        # 2560×1600 leaves room for scale 3 with decorations; the picture fills the window.
        game.expect([], **whole_scale_placement(1920, 1440))
    finally:
        game.close()


def case_play(tools, x):
    """A board drawn in the editor and played: every cell's inside and the frame as seen."""
    game = Game(tools, x)
    try:
        draw = ["3", "Enter", "Right", "Right", "Enter", "Down", "Down", "Enter", "Esc"]
        play = ["Right", "Down", "Enter", "Right"]
        game.type_tokens(draw + play)
        found = game.expect(draw + play, **whole_scale_placement(1920, 1440))
        status, out = game.probe("board", str(found["scale"]), str(found["left"]),
                                 str(found["top"]))
        # Drawn: (0,0), (2,0), (2,2) lit; pressing (1,1) flips it and its four neighbours.
        lit = {(0, 0), (2, 0), (2, 2)} ^ {(1, 1), (0, 1), (2, 1), (1, 0), (1, 2)}
        rows = ["".join("#" if (c, r) in lit else "." for c in range(5)) for r in range(5)]
        want = "\n".join(rows) + "\nframe 2 1\ngrid red\n"
        check(status == 0 and out == want, f"board seen:\n{out}want:\n{want}")
    finally:
        game.close()


def clicking(game, placement, steps, keys=()):
    """Each step clicks what it names and waits for replay's screen of the keys it stands for,
    added to those of the steps before: a click at (x, y) in screen pixels, or a click at a
    window pixel ("window", x, y)."""
    keys = list(keys)
    for what, place, more in steps:
        if place[0] == "window":
            game.click_window(place[1], place[2])
        else:
            game.click(place[0], place[1], placement)
        keys += more
        game.expect(keys, f"the screen after a click on {what}", **placement)
    return keys


def case_click_play(tools, x):
    """Clicks on the title's menu line, the selection's triangles and board, play's cells and
    hint do what their keys do, at the opening scale of 3; a click elsewhere does nothing."""
    game = Game(tools, x)
    try:
        placement = game.expect([], **whole_scale_placement(1920, 1440))
        clicking(game, placement, [
            ("the title beside the menu", (5, 5), []),
            ("the first menu line", (160, 184), ["1"]),
            ("►", (252, 280), ["Right"]),
            ("◄", (204, 280), ["Left"]),
            ("the rest of the selection's hint", (160, 280), []),
            ("the selection's board", (25, 25), ["Enter"]),
            ("a cell in play", (35, 45), ["Right"] * 3 + ["Down"] * 4 + ["Enter"]),
            ("the play screen beside the board", (300, 8), []),
            ("the last outline of the board", (50, 10), ["Right", "Up", "Up", "Up", "Enter"]),
            ("play's hint", (100, 150), ["Esc"]),
        ])
    finally:
        game.close()


def case_click_editor(tools, x):
    """In a window resized to scale 2 with black bars around: the third menu line, the
    editor's cells and hint, and play of the board drawn; clicks in the bars do nothing."""
    game = Game(tools, x)
    try:
        x.run(["xdotool", "windowsize", "--sync", game.window, "1300", "1000"])
        placement = game.expect([], "the title in a 1300×1000 window",
                                **whole_scale_placement(1300, 1000))
        left, top = placement["left"], placement["top"]  # 10, 20
        clicking(game, placement, [
            ("the third menu line", (200, 215), ["3"]),
            ("the editor's first cell", (5, 5), ["Enter"]),
            ("an editor's cell", (45, 25), ["Right"] * 4 + ["Down"] * 2 + ["Enter"]),
            ("the bar left of the board", ("window", left // 2, top + 2 * 25), []),
            ("the bar above the board", ("window", left + 2 * 15, top // 2), []),
            ("the editor's hint at its last pixel", (391, 159), ["Esc"]),
            ("a cell in play", (15, 35), ["Right"] + ["Down"] * 3 + ["Enter"]),
            ("the bar below the picture", ("window", left + 2 * 5, 995), []),
            ("the bar right of the picture", ("window", 1295, top + 2 * 150), []),
            ("play's hint at its first pixel", (0, 144), ["Esc"]),
        ])
    finally:
        game.close()


def case_min_size(tools, x):
    """The window asks never to be smaller than the screen, and a window manager holds it at
    640×480 at least. (evilwm keeps its frame at the size asked for, so the picture itself is
    not read back here: a 640×480 window's picture is the resize case's.)"""
    game = Game(tools, x)
    try:
        hints = x.run(["xprop", "-id", game.window, "WM_NORMAL_HINTS"])
        check("minimum size: 640 by 480" in hints, f"size hints: {hints}")
        for asked, held in [((320, 240), (640, 480)), ((600, 1000), (640, 1000)),
                            ((1000, 300), (1000, 480))]:
            x.run(["xdotool", "windowsize", game.window, *map(str, asked)])

            def size(reason):
                out = x.run(["xdotool", "getwindowgeometry", game.window])
                reason.append(out.strip().replace("\n", "; "))
                return True if f"Geometry: {held[0]}x{held[1]}" in out else None

            wait_until(f"the window held at {held[0]}×{held[1]} when asked for "
                       f"{asked[0]}×{asked[1]}", size)
    finally:
        game.close()


def case_icon(tools, x):
    """The window's own icon (_NET_WM_ICON) is the desktop's 128×128 icon, pixel for pixel: the
    game's board, drawn by the same tool."""
    game = Game(tools, x)
    try:
        out = x.run(["xprop", "-id", game.window, "-notype", "-f", "_NET_WM_ICON", "32c",
                     "=$0+", "_NET_WM_ICON"])
        check(out.startswith("_NET_WM_ICON="), f"no icon: {out[:200]}")
        values = [int(word) for word in out.split("=", 1)[1].split(",")]
        width, height, argb = values[0], values[1], values[2:]
        check((width, height) == (128, 128) and len(argb) == width * height,
              f"icon is {width}×{height} with {len(argb)} pixels")
        size, _, desktop = read_png(tools.icon)
        check(size == width, f"the desktop icon given is {size} pixels wide")
        for y in range(height):
            for x_ in range(width):
                r, g, b, a = desktop[y][x_]
                want = a << 24 | r << 16 | g << 8 | b
                check(argb[y * width + x_] == want,
                      f"icon pixel {x_},{y} is {argb[y * width + x_]:08X}, want {want:08X}")
        colours = {value & 0xFFFFFF for value in argb if value >> 24}
        palette = tools.palette()
        check({palette[4], palette[11], palette[2]} <= colours,  # outline, lit cell, frame
              "the icon shows no board with lit cells, outlines and the frame")
    finally:
        game.close()


def case_lost_display(tools, x):
    """The X server dies mid-game: the run ends at once with status 1 and one line that says
    so."""
    game = Game(tools, x)
    try:
        keys = ["1", "Enter", "Right"]
        game.type_tokens(keys)
        game.expect(keys)
        x.process.kill()
        x.process.wait()
        status = game.wait_exit()
        lines = game.stderr().splitlines()
        check(status == 1 and lines == [f"quorbel: lost the connection to the display {x.display}"],
              f"status {status}, standard error {lines}")
    finally:
        game.close()


class SilentDisplay:
    """An X display that accepts connections and never answers: a listener on the abstract
    socket of a display number no X server here uses (libxcb tries that socket first)."""

    def __init__(self):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        for number in range(4700 + os.getpid() % 1000, 6000):
            try:
                self.listener.bind(f"\0/tmp/.X11-unix/X{number}")
                break
            except OSError:
                continue
        else:
            self.listener.close()
            raise Failure("no free display number for a silent display")
        self.listener.listen(8)
        self.display = f":{number}"
        self.connections = []
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.connections.append(connection)
            self._accepted(connection)

    def _accepted(self, connection):
        pass  # kept open, never read

    def env(self):
        env = dict(os.environ, DISPLAY=self.display)
        for name in ("WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"):
            env.pop(name, None)
        return env

    def close(self):
        self.listener.shutdown(socket.SHUT_RDWR)
        self.listener.close()
        for connection in self.connections:
            connection.close()


def case_silent_display(tools, x):
    """A display that never answers is no display: after a few seconds the game goes on
    headless (keys from standard input), with one line that says why."""
    del x
    silent = SilentDisplay()
    try:
        try:
            done = processes.run([tools.quorbel], env=silent.env(), input=b"1\rq",
                                 capture_output=True, timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure("quorbel did not end")
        check(silent.connections, "quorbel never tried the display")
        note = (f"quorbel: the display {silent.display} did not answer within 5 seconds; "
                "going on without a window\n")
        check(done.returncode == 0 and done.stdout == b"" and done.stderr == note.encode(),
              f"status {done.returncode}, printed {done.stdout!r} {done.stderr!r}")
    finally:
        silent.close()


def case_signal_at_start(tools, x):
    """SIGTERM or SIGINT while the display is being waited for ends the program at once, as
    these signals end a program that does not handle them."""
    del x
    silent = SilentDisplay()
    try:
        for stop in (signal.SIGTERM, signal.SIGINT):
            tried = len(silent.connections)
            process = processes.start([tools.quorbel], env=silent.env(),
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE)
            try:
                wait_until("quorbel to connect to the display",
                           lambda reason: True if len(silent.connections) > tried else None)
                process.send_signal(stop)
                try:
                    process.wait(DEADLINE)
                except subprocess.TimeoutExpired:
                    raise Failure(f"quorbel did not end after {stop.name}")
                check(process.returncode == -stop,
                      f"status {process.returncode} after {stop.name}: {process.stderr.read()!r}")
            finally:
                processes.stop(process, 0)
                process.stderr.close()
    finally:
        silent.close()


def case_resize(tools, x):
    """Whole scale and black bars after each resize; shrunk whole below 640×480, where no
    window manager holds the minimum size."""
    game = Game(tools, x)
    try:
        game.type_tokens(["1"])
        game.expect(["1"])
        for width, height in [(1300, 1000), (2000, 700), (641, 481), (1280, 1500), (700, 1500),
                              (2400, 1500)]:
            x.run(["xdotool", "windowsize", "--sync", game.window, str(width), str(height)])
            game.expect(["1"], f"the picture in a {width}×{height} window",
                        **whole_scale_placement(width, height))
        expected = tools.replay_png(["1"])
        for width, height in [(320, 240), (600, 200), (200, 400)]:
            x.run(["xdotool", "windowsize", "--sync", game.window, str(width), str(height)])

            def shrunk(reason, width=width, height=height):
                status, out = game.probe("shrunk", expected)
                reason.append(out.strip().replace("\n", "; "))
                return True if status == 0 and f"in {width}x{height}" in out else None

            wait_until(f"the picture shrunk into a {width}×{height} window", shrunk)
    finally:
        game.close()


def case_fullscreen(tools, x):
    """Alt+Enter and F11 toggle desktop fullscreen at the same whole scale; the game sees
    neither (Enter would leave the selection screen)."""
    game = Game(tools, x)
    try:
        x.run(["xdotool", "mousemove", "1000", "800"])
        x.run(["xdotool", "windowactivate", "--sync", game.window])
        game.type_tokens(["1"])
        windowed = game.expect(["1"], scale=3)
        for there, back in [("alt+Return", "alt+Return"), ("F11", "F11"), ("alt+Return", "F11")]:
            game.key(there)
            game.expect(["1"], f"fullscreen after {there}", scale=3, left=320, top=80,
                        width=SCREEN[0], height=SCREEN[1])
            game.key(back)
            game.expect(["1"], f"the window back after {back}", scale=3,
                        width=windowed["width"], height=windowed["height"])
        game.type_tokens(["Enter"])
        game.expect(["1", "Enter"], "play after a plain Enter")
    finally:
        game.close()


def case_keypad(tools, x):
    """Keypad keys: digits with Num Lock on, arrows and Enter with it off."""
    # X keycodes of the keypad (xdotool would switch Num Lock itself for keypad keysyms).
    kp = {"1": "87", "2": "88", "6": "85", "8": "80", "enter": "104"}
    game = Game(tools, x)
    try:
        # A first key the screen shows: SDL then has taken the focus, and with it the keyboard
        # state; a Num Lock press racing that would be counted twice.
        game.key("1")
        game.expect(["1"])
        game.key("Num_Lock", kp["6"])  # Num Lock on: the digit 6, which the selection ignores
        game.key("Num_Lock", kp["6"], kp["enter"])  # off: Right, then Enter plays puzzle 2
        played = ["1", "6", "Right", "Enter"]
        game.expect(played)
        game.key(kp["2"], kp["6"], kp["enter"], kp["8"])
        game.expect(played + ["Down", "Right", "Enter", "Up"])
        game.key("Num_Lock", kp["2"], kp["1"], "Num_Lock")  # on: digits, which play ignores
        game.key(kp["enter"])
        game.expect(played + ["Down", "Right", "Enter", "Up", "2", "1", "Enter"])
    finally:
        game.close()


def case_burst(tools, x):
    """Keys typed faster than frames are shown: none lost, reordered or doubled; Ctrl+C is a
    key like any other and ends nothing."""
    game = Game(tools, x)
    try:
        moves = ["Right", "Enter", "Down", "Down", "Enter", "Left", "0x03", "Enter", "Right",
                 "Right", "Right", "Up", "Enter", "x", "Down", "Down", "Down", "Enter", "Esc",
                 "Down", "Enter", "Right", "Enter", "Enter", "Up", "Left", "Enter"]
        tokens = ["1", "Right", "Right", "Left", "Enter"] + moves * 3
        game.type_tokens(tokens)
        game.expect(tokens)
        check(game.process.poll() is None, "quorbel ended")
    finally:
        game.close()


def closing_case(how):
    """From every screen, the run ends with status 0 when the window is closed or the process
    is asked to stop."""

    def run(tools, x):
        for screen in [[], ["1"], ["3"], ["1", "Enter"]]:
            game = Game(tools, x)
            try:
                game.type_tokens(screen)
                game.expect(screen)
                if how == "window":
                    status, out = game.probe("close")
                    check(status == 0, f"window_probe close: {out}")
                else:
                    game.process.send_signal(how)
                status = game.wait_exit()
                check(status == 0, f"status {status} after closing on {screen}: {game.stderr()}")
            finally:
                game.close()

    return run


def case_no_display(tools, x):
    """Without a usable display the game goes on headless (keys from standard input), and
    without SDL in memory."""
    del x
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR",
                 "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"):
        env.pop(name, None)
    runs = [("no display", env, b"1\rq"),
            ("a display that is not there", dict(env, DISPLAY=":65001"), b"3\x1bq"),
            ("no display and no keys", env, None),
            # SDL's offscreen driver, asked for by the user, is used as a window. It loads and
            # unloads EGL, whose leftovers LeakSanitizer can no longer name to suppress them.
            ("offscreen asked for", dict(env, SDL_VIDEODRIVER="offscreen", ASAN_OPTIONS=(
                env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")), b"1\rq")]
    for what, run_env, keys in runs:
        feed = dict(input=keys) if keys is not None else dict(stdin=subprocess.DEVNULL)
        try:
            done = subprocess.run([tools.quorbel], env=run_env, capture_output=True,
                                  timeout=DEADLINE, **feed)
        except subprocess.TimeoutExpired:
            raise Failure(f"{what}: quorbel did not end")
        check(done.returncode == 0, f"{what}: status {done.returncode}: {done.stderr!r}")
        check(done.stdout == b"" and done.stderr == b"",
              f"{what}: printed {done.stdout!r} {done.stderr!r}")
    # SDL and the libraries it links are loaded only when a display may be there, and let go
    # again when none was (the dynamic loader's own log says what it loaded and unloaded).
    # A DRM card is a display SDL may try (its KMSDRM driver).
    drm = os.path.isdir("/dev/dri") and any(
        name.startswith("card") and len(name) > 4 for name in os.listdir("/dev/dri"))
    for what, run_env, loaded in [("no display", env, drm),
                                  ("a display that is not there", dict(env, DISPLAY=":65001"),
                                   True)]:
        log = os.path.join(tools.tmp, "ld")
        subprocess.run([tools.quorbel], env=dict(run_env, LD_DEBUG="files", LD_DEBUG_OUTPUT=log),
                       input=b"1\rq", capture_output=True, timeout=DEADLINE, check=True)
        lines = []
        for name in os.listdir(tools.tmp):
            if name.startswith("ld."):
                with open(os.path.join(tools.tmp, name), errors="replace") as file:
                    lines += [line for line in file if "libSDL2" in line]
                os.remove(os.path.join(tools.tmp, name))
        opened = any("dynamically loaded" in line for line in lines)
        closed = any("destroying link map" in line for line in lines)
        check(opened == loaded and closed == loaded,
              f"{what}: SDL loaded {opened}, unloaded {closed}")


def case_devnull(tools, x):
    """Started from a desktop menu, standard input is /dev/null: keys come from the window."""
    game = Game(tools, x, stdin=subprocess.DEVNULL)
    try:
        tokens = ["1", "Enter", "Right", "Enter"]
        game.type_tokens(tokens)
        game.expect(tokens)
        game.type_tokens(["q"])
        check(game.wait_exit() == 0, f"status {game.process.returncode}")
    finally:
        game.close()


def case_stdin_stream(tools, x):
    """With standard input a pipe, keys come from it and from the window; its end ends the
    run."""
    read_end, write_end = os.pipe()
    game = Game(tools, x, stdin=read_end)
    os.close(read_end)
    try:
        os.write(write_end, b"1")
        game.expect(["1"])
        game.type_tokens(["Right"])
        game.expect(["1", "Right"])
        os.write(write_end, b"\r\x00")  # Enter, then a byte that means nothing
        game.expect(["1", "Right", "Enter", "0x00"])
        os.close(write_end)
        write_end = None
        check(game.wait_exit() == 0, f"status {game.process.returncode}")
    finally:
        if write_end is not None:
            os.close(write_end)
        game.close()


def recorded_tokens(path, count):
    """The tokens of the record at `path` once it holds `count` of them (it is written as the
    game goes)."""
    def attempt(reason):
        with open(path) as file:
            tokens = file.read().split()
        reason.append(f"the record holds {tokens}")
        return tokens if len(tokens) >= count else None
    return wait_until(f"{count} tokens in the record", attempt)


def case_record(tools, x):
    """quorbel --record FILE: keys and a click on a random board are written as the game goes,
    with the time of day the board was made from, and replaying the file gives the screen the
    window shows, before and after SIGTERM closes it."""
    path = os.path.join(tools.tmp, "played.keys")
    game = Game(tools, x, arguments=["--record", path])
    try:
        placement = game.expect([], **whole_scale_placement(1920, 1440))
        game.type_tokens(["2", "Right", "Down", "Enter"])
        game.click(45, 25, placement)  # the last cell of the second row
        tokens = recorded_tokens(path, 6)
        check(tokens[0] == "2" and tokens[1].startswith("clock:") and
              tokens[2:] == ["Right", "Down", "Enter", "click:45,25"],
              f"recorded {tokens}")
        # The record so far replays to what the window shows.
        game.expect(["--keys", path], "the screen of the record as it was being written")
        game.process.send_signal(signal.SIGTERM)
        check(game.wait_exit() == 0, f"status {game.process.returncode}: {game.stderr()}")
        with open(path) as file:
            written = file.read()
        check(written.split() == tokens and written.endswith("\n"),
              f"the record after the end is {written!r}")
        final = tools.replay_png(["--keys", path])
        check(read_png(final) == read_png(tools.replay_png(["--clock", tokens[1][6:]] +
                                                           tokens[:1] + tokens[2:])),
              "the record does not replay as its keys at its clock")
    finally:
        game.close()


def wmctrl(x, window, action):
    """Has the window manager put the window in or out of fullscreen by itself."""
    x.run(["wmctrl", "-i", "-r", window, "-b", f"{action},fullscreen"])


def case_follow_fullscreen(tools, x):
    """The window manager puts the window in and out of fullscreen by itself: F11 and Alt+Enter
    then act from the state the window is really in."""
    game = Game(tools, x)
    try:
        x.run(["xdotool", "mousemove", "10", "10"])
        x.run(["xdotool", "windowactivate", "--sync", game.window])
        game.type_tokens(["1"])
        windowed = game.expect(["1"])
        width, height = x.screen
        full = dict(scale=2, left=(width - 1280) // 2, top=(height - 960) // 2, width=width,
                    height=height)
        back = dict(scale=windowed["scale"], width=windowed["width"], height=windowed["height"])
        for what, act, placement in [
                ("the window manager's fullscreen", lambda: wmctrl(x, game.window, "add"), full),
                ("F11 out of it", lambda: game.key("F11"), back),
                ("F11 into fullscreen", lambda: game.key("F11"), full),
                ("the window manager taking it out", lambda: wmctrl(x, game.window, "remove"),
                 back),
                ("Alt+Enter into fullscreen", lambda: game.key("alt+Return"), full),
                ("the window manager's fullscreen again", lambda: wmctrl(x, game.window, "add"),
                 full),
                ("Alt+Enter out of it", lambda: game.key("alt+Return"), back)]:
            act()
            game.expect(["1"], f"the picture after {what}", **placement)
    finally:
        game.close()


def case_tiled(tools, x):
    """A tiling window manager tiles the window and focuses it, as any main window: beside
    another one, each gets half of the screen, the newer one the focus and the keys typed; the
    picture is at the largest whole scale its tile holds (each tile here holds scale 1 at
    least, which the title screen's check at the start needs)."""
    games = []
    try:
        for count in (1, 2):
            games.append(Game(tools, x))
            game = games[-1]
            for each in games:
                floating = x.run(["herbstclient", "attr",
                                  f"clients.{int(each.window):#x}.floating"])
                check(floating.strip() == "false", f"window {each.window} of {count} floats")

            def focused(reason):
                out = x.run(["herbstclient", "attr", "clients.focus.winid"], check=False).strip()
                reason.append(f"the focus is on {out or 'no window'}")
                return True if out == f"{int(game.window):#x}" else None

            wait_until(f"the focus on the newest of {count} windows", focused)
            game.type_tokens(["1"])
            geometry = x.run(["xdotool", "getwindowgeometry", game.window])
            width, height = map(int, geometry.split("Geometry:")[1].split()[0].split("x"))
            check(height < x.screen[1] * 2 // 3 if count == 2 else height > x.screen[1] * 2 // 3,
                  f"{count} windows, the newest {width}×{height} on {x.screen}")
            game.expect(["1"], f"the selection screen in a tile of {width}×{height}",
                        **whole_scale_placement(width, height))
    finally:
        for game in games:
            game.close()


def fill_case(opening_scale, fullscreen):
    """The window opens at the largest whole scale that fits the work area with the window
    manager's frame; fullscreen shows `fullscreen`: a whole scale ("scale", N), or the picture
    filling the screen sharp ("filled", left, top, width, height), where a click still hits the
    screen pixel under it."""

    def run(tools, x):
        game = Game(tools, x)
        try:
            windowed = game.expect([], "the window as it opens", scale=opening_scale, left=0,
                                   top=0)
            work = x.work_area()
            frame = x.frame(game.window)
            check(windowed["width"] + frame[0] <= work[0] and
                  windowed["height"] + frame[1] <= work[1] and
                  (640 * (opening_scale + 1) + frame[0] > work[0] or
                   480 * (opening_scale + 1) + frame[1] > work[1]),
                  f"scale {opening_scale} in a work area of {work} with a frame of {frame}")
            x.run(["xdotool", "mousemove", "10", "10"])
            x.run(["xdotool", "windowactivate", "--sync", game.window])
            game.key("F11")
            width, height = x.screen
            if fullscreen[0] == "scale":
                scale = fullscreen[1]
                game.expect([], "the fullscreen picture", scale=scale,
                             left=(width - 640 * scale) // 2, top=(height - 480 * scale) // 2,
                             width=width, height=height)
                return
            left, top, fill_width, fill_height = fullscreen[1:]

            def shown(tokens):
                def attempt(reason):
                    check(game.process.poll() is None,
                          f"quorbel ended with status {game.process.returncode}: {game.stderr()}")
                    status, out = game.probe("filled", tools.replay_png(tokens), str(left),
                                             str(top), str(fill_width), str(fill_height), "exact")
                    reason.append(out.strip())
                    return True if status == 0 else None
                return attempt

            try:
                wait_until("the title filling the screen", shown([]))
                # The first menu line, clicked on the middle of one of its screen pixels.
                x.run(["xdotool", "mousemove", "--window", game.window,
                       str(left + (160 * fill_width + fill_width // 2) // 640),
                       str(top + (184 * fill_height + fill_height // 2) // 480), "click", "1"])
                wait_until("the selection screen after a click on the menu line", shown(["1"]))
            except Failure:
                shot = os.path.join(tools.keep, "last-window.ppm")
                game.probe("shot", shot)
                print(f"window picture kept in {shot}", file=sys.stderr)
                raise
        finally:
            game.close()

    return run


def case_window_class(tools, x):
    """The desktop entry names the window's class, which is the entry's own name: docks and task
    bars put the window under the launcher's icon."""
    game = Game(tools, x)
    try:
        out = x.run(["xprop", "-id", game.window, "WM_CLASS"])
        entry = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                             "data", "org.example.quorbel.desktop")
        with open(entry) as file:
            lines = dict(line.strip().split("=", 1) for line in file if "=" in line)
        name = os.path.basename(entry)[:-len(".desktop")]
        want = f'WM_CLASS(STRING) = "{name}", "{name}"'
        check(out.strip() == want, f"{out.strip()}, want {want}")
        check(lines.get("StartupWMClass") == name,
              f"the entry's StartupWMClass is {lines.get('StartupWMClass')!r}")
    finally:
        game.close()


class StoppedServer:
    """SIGSTOP to a server while the block runs; it is continued on every way out."""

    def __init__(self, process):
        self.process = process

    def __enter__(self):
        self.process.send_signal(signal.SIGSTOP)
        return self

    def __exit__(self, *failure):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGCONT)


def end_while_stopped(process, stderr, server, display, how=signal.SIGTERM):
    """With the display server stopped, `how` ends the game (`process`, its standard error read
    by `stderr()`) within a second or two (the wait's bound is the test's, not a speed goal):
    by the signal, with one line that says the window could not be closed."""
    with StoppedServer(server):
        process.send_signal(how)
        try:
            status = process.wait(10)
        except subprocess.TimeoutExpired:
            raise Failure(f"quorbel still runs 10 s after {how.name} to it, the display stopped")
    lines = stderr().splitlines()
    want = [f"quorbel: the display {display} did not let the window close within 2 seconds; "
            "ending without it"]
    check(status == -how and lines == want, f"status {status}, standard error {lines}")


def case_stopped_display(tools, x):
    """The X server stops answering mid-game (SIGSTOP): SIGTERM still ends the game."""
    game = Game(tools, x)
    try:
        game.type_tokens(["1"])
        game.expect(["1"])
        end_while_stopped(game.process, game.stderr, x.process, x.display)
    finally:
        game.close()


class StallingDisplay(SilentDisplay):
    """An X display that passes its first `answered` connections on to a real X server and
    holds every later one open without a word: a display that stops answering while SDL makes
    its own connections after the answer check."""

    def __init__(self, real_display, answered):
        self.real = f"\0/tmp/.X11-unix/X{real_display.lstrip(':')}"
        self.answered = answered
        self.accepted = 0
        super().__init__()

    def _accepted(self, connection):
        self.accepted += 1
        if self.accepted <= self.answered:
            upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            upstream.connect(self.real)
            self.connections.append(upstream)
            for one, other in ((connection, upstream), (upstream, connection)):
                threading.Thread(target=self._relay, args=(one, other), daemon=True).start()

    @staticmethod
    def _relay(source, sink):
        try:
            while data := source.recv(65536):
                sink.sendall(data)
        except OSError:
            pass
        for end in (source, sink):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def no_descriptors_to_spare():
    """Nine descriptors in all (ulimit -n 9): the start uses them up."""
    resource.setrlimit(resource.RLIMIT_NOFILE, (9, 9))


def without_proc(command):
    """`command` with /proc hidden (a mount namespace of its own where an empty file system
    covers it), as where /proc is not mounted."""
    return ["unshare", "--map-root-user", "--mount", "bash", "-c",
            'mount -t tmpfs none /proc && exec "$0" "$@"', *command]


def case_stalled_connection(tools, x):
    """A display that answers the check's connection, or that and SDL's first, and then no
    more: the game gives the window up after the same 5 s as for a silent display, with the same
    one line, and goes on headless (keys from standard input); so too with few descriptors free
    or no /proc. Should the program be gone by then, and /proc with it, it cannot start again:
    it says so, and ends with status 1."""
    gone = os.path.join(tools.tmp, "quorbel-gone")
    # (what, connections answered, command, its preparation, the program to remove once stalled)
    runs = [("one answered", 1, [tools.quorbel], None, None),
            ("two answered", 2, [tools.quorbel], None, None),
            ("9 descriptors", 1, [tools.quorbel], no_descriptors_to_spare, None),
            ("no /proc", 1, without_proc([tools.quorbel]), None, None),
            ("no /proc, the program gone", 1, without_proc([gone]), None, gone)]
    if os.environ.get("QUORBEL_SANITIZED") == "1":
        # AddressSanitizer finds its threads' stacks in /proc, and without it reports faults
        # that are not there (it says so).
        runs = runs[:3]
    for what, answered, command, prepare, remove in runs:
        if remove:
            shutil.copy(tools.quorbel, remove)
        stalling = StallingDisplay(x.display, answered)
        try:
            env = dict(x.env, DISPLAY=stalling.display)
            process = processes.start(command, env=env, stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      preexec_fn=prepare)
            try:
                if remove:
                    wait_until(f"{what}: a connection held",
                               lambda reason: True if stalling.accepted > answered else None)
                    os.remove(remove)
                try:
                    out, err = process.communicate(b"1\rq", DEADLINE)
                except subprocess.TimeoutExpired:
                    raise Failure(f"{what}: quorbel did not end")
            finally:
                processes.stop(process, 0)
            silent = f"quorbel: the display {stalling.display} did not answer within 5 seconds"
            if remove:
                want = (1, silent + ", and the program could not start again without it\n")
            else:
                want = (0, silent + "; going on without a window\n")
            check((process.returncode, err.decode()) == want and out == b"",
                  f"{what}: status {process.returncode}, printed {out!r} {err!r}")
            check(stalling.accepted > answered, f"{what}: quorbel made no more connections")
        finally:
            stalling.close()


class Weston:
    """weston nested in the X server (its X11 backend), serving Wayland on a socket of its own,
    and the environment that reaches it through SDL's Wayland driver."""

    def __init__(self, tmp, x):
        self.runtime = os.path.join(tmp, "runtime")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        self.env = dict(x.env, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY="quorbel-test",
                        SDL_VIDEODRIVER="wayland")
        self.process = processes.start(
            ["weston", "--backend=x11-backend.so", "--socket=quorbel-test", "--width=1024",
             "--height=768", "--no-config", "--idle-time=0"],
            env=dict(x.env, XDG_RUNTIME_DIR=self.runtime), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(tmp, "weston.log"), "w"))
        try:
            wait_until("weston's socket", lambda reason: True if os.path.exists(
                os.path.join(self.runtime, "quorbel-test")) else reason.append("none") or None)
            self.output = wait_until("weston's output window", lambda reason: (x.run(
                ["xdotool", "search", "--class", "^Weston Compositor$"], check=False).split()
                or [None])[0])
        except BaseException:
            self.close()
            raise

    def close(self):
        processes.stop(self.process, 10)


class Sway:
    """sway, a tiling Wayland compositor, nested in the X server (wlroots' X11 backend, drawing
    in software), serving Wayland on a socket of its own; `output` is its output's X window.
    sway refuses to run as root, so it runs as an ordinary user of a user namespace of its own
    (whose root is ours)."""

    CONFIG = "output * resolution {width}x{height}\ndefault_border none\nxwayland disable\n"

    def __init__(self, tmp, x, size):
        self.runtime = os.path.join(tmp, "sway-runtime")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        config = os.path.join(tmp, "sway.conf")
        with open(config, "w") as file:
            file.write(self.CONFIG.format(width=size[0], height=size[1]))
        self.sway_env = dict(x.env, XDG_RUNTIME_DIR=self.runtime, HOME=tmp, WLR_BACKENDS="x11",
                             WLR_RENDERER="pixman", SWAYSOCK=os.path.join(self.runtime, "ipc"))
        self.process = processes.start(
            ["unshare", "--user", "--map-user=1000", "--map-group=1000", "sway", "--config",
             config], env=self.sway_env, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(tmp, "sway.log"), "w"))
        try:
            socket_name = wait_until("sway's socket", self._socket)
            self.env = dict(x.env, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=socket_name,
                            SDL_VIDEODRIVER="wayland")
            # The one window on the X server, which has no name.
            self.output = wait_until("sway's output window", lambda reason: ([
                line.split()[0] for line in x.run(["xwininfo", "-root", "-children"]).splitlines()
                if line.strip().startswith("0x")] or [None])[0])
        except BaseException:
            self.close()
            raise

    def _socket(self, reason):
        check(self.process.poll() is None, f"sway ended with status {self.process.returncode}")
        names = [name for name in os.listdir(self.runtime)
                 if name.startswith("wayland-") and not name.endswith(".lock")]
        reason.append("no socket yet")
        return names[0] if names else None

    def tile(self, pid, reason):
        """The place of the window of process `pid` on the output (left, top, width, height),
        as sway tiles it."""
        done = subprocess.run(["swaymsg", "-t", "get_tree"], env=self.sway_env,
                              capture_output=True, text=True)
        nodes = [json.loads(done.stdout)] if done.returncode == 0 else []
        while nodes:
            node = nodes.pop()
            if node.get("pid") == pid:
                rect, inner = node["rect"], node["window_rect"]
                return (rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"],
                        inner["height"])
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        reason.append(f"no window of process {pid} in sway's tree")
        return None

    def close(self):
        processes.stop(self.process, 10)


def case_wayland_tiled(tools, x):
    """Under a tiling Wayland compositor (sway) that gives the window a tile narrower than the
    screen's 640 pixels, beside another: the picture is shown shrunk whole in its tile, as on
    X11, not cut off."""
    sway = Sway(tools.tmp, x, (1000, 700))
    games = []
    try:
        for count in (1, 2):
            games.append(processes.start(
                [tools.quorbel], env=sway.env, stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=open(os.path.join(tools.tmp, f"quorbel-{count}.err"), "w")))
            # The newest window gets its share of the output's width once it is there.
            wait_until(f"the window of game {count} in a tile of its own", lambda reason: (
                sway.tile(games[-1].pid, reason) or (0, 0, 1000, 0))[2] <= 1000 // count or None)
        title = tools.replay_png([])
        for number, game in enumerate(games, 1):
            check(game.poll() is None, f"game {number} ended with status {game.returncode}")

            def shown(reason, game=game):
                place = sway.tile(game.pid, reason)
                if not place:
                    return None
                done = subprocess.run([tools.probe, "shrunk", sway.output, title,
                                       *map(str, place)], env=x.env, capture_output=True,
                                      text=True)
                reason.append(f"in the tile at {place}: {done.stdout.strip()}")
                return True if done.returncode == 0 else None

            try:
                wait_until(f"the title shrunk whole into game {number}'s tile", shown)
            except Failure:
                shot = os.path.join(tools.keep, "last-output.ppm")
                subprocess.run([tools.probe, "shot", sway.output, shot], env=x.env)
                print(f"sway's output kept in {shot}", file=sys.stderr)
                raise
    finally:
        for game in games:
            processes.stop(game, 0)
        sway.close()


def shows_on(tools, x, window, tokens, reason):
    """Whether an X window (weston's output) shows replay's screen for `tokens` at scale 1
    somewhere, pixel for pixel."""
    shot = os.path.join(tools.tmp, "output.ppm")
    if subprocess.run([tools.probe, "shot", window, shot], env=x.env,
                      capture_output=True).returncode != 0:
        reason.append("no picture of the output")
        return None
    with open(shot, "rb") as file:
        data = file.read()
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    pixels = header[3]
    size, _, expected = read_png(tools.replay_png(tokens))
    rows = [bytes(channel for pixel in row for channel in pixel[:3]) for row in expected]
    # The row with the most colours finds the picture, and every row must then be there.
    key = max(range(480), key=lambda y: len(set(zip(*[iter(rows[y])] * 3))))
    stride = width * 3
    for y in range(key, height - 480 + key + 1):
        at = pixels.find(rows[key], y * stride, (y + 1) * stride)
        if at >= 0 and (at - y * stride) % 3 == 0:
            top, left = y - key, (at - y * stride) // 3
            if all(pixels[(top + r) * stride + left * 3:(top + r) * stride + left * 3 + 1920] ==
                   rows[r] for r in range(480)):
                return True
    reason.append(f"replay's screen for {tokens} is not on weston's output")
    return None


def case_wayland(tools, x):
    """Under a Wayland compositor (weston nested in the X server): the window shows the game;
    SIGTERM ends it while the compositor is stopped; its app_id is the desktop entry's name; and
    a stopped compositor at the start is given up after 5 s with one line, the game going on
    headless."""
    weston = Weston(tools.tmp, x)
    process = None
    try:
        stderr_path = os.path.join(tools.tmp, "quorbel.err")

        def stderr():
            with open(stderr_path) as file:
                return file.read()

        # Weston draws the pointer into its output: at its top-left corner, on the panel, it
        # covers nothing of the game's window.
        x.run(["xdotool", "mousemove", "1", "1"])
        process = processes.start([tools.quorbel], env=weston.env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=open(stderr_path, "w"))

        def title_shown(reason):
            check(process.poll() is None, f"quorbel ended: {stderr()}")
            return shows_on(tools, x, weston.output, [], reason)

        wait_until("the title on weston's output", title_shown)
        end_while_stopped(process, stderr, weston.process, "quorbel-test")
        # The window's app_id is the desktop entry's name, as libwayland's log of the requests
        # shows (keys from standard input, from the first frame on, end the run). SDL's Wayland
        # video leaves blocks of libdecor's behind, from a plugin it unloads, which LeakSanitizer
        # can no longer name to suppress them.
        env = dict(weston.env, WAYLAND_DEBUG="client", ASAN_OPTIONS=(
            weston.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":"))
        try:
            done = processes.run([tools.quorbel], env=env, input=b"1\rq", capture_output=True,
                                 timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure("with WAYLAND_DEBUG, quorbel did not end")
        check(done.returncode == 0 and b'set_app_id("org.example.quorbel")' in done.stderr,
              f"status {done.returncode}; no app_id set in {done.stderr[-2000:]!r}")
        with StoppedServer(weston.process):
            try:
                done = processes.run([tools.quorbel], env=weston.env, input=b"1\rq",
                                     capture_output=True, timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                raise Failure("with the compositor stopped, quorbel did not end")
        note = ("quorbel: the display quorbel-test did not answer within 5 seconds; going on "
                "without a window\n")
        check(done.returncode == 0 and done.stdout == b"" and done.stderr == note.encode(),
              f"status {done.returncode}, printed {done.stdout!r} {done.stderr!r}")
    finally:
        if process:
            processes.stop(process, 0)
        weston.close()


# name: (case, window manager (None: no X server; True: evilwm)[, the screen's size])
CASES = {
    "title": (case_title, False),
    "play": (case_play, False),
    "resize": (case_resize, False),
    "fullscreen": (case_fullscreen, True),
    "keypad": (case_keypad, False),
    "burst": (case_burst, False),
    "click_play": (case_click_play, False),
    "click_editor": (case_click_editor, False),
    "min_size": (case_min_size, True),
    "icon": (case_icon, False),
    "close_window": (closing_case("window"), False),
    "close_sigterm": (closing_case(signal.SIGTERM), False),
    "close_sigint": (closing_case(signal.SIGINT), False),
    "lost_display": (case_lost_display, False),
    "no_display": (case_no_display, None),
    "silent_display": (case_silent_display, None),
    "signal_at_start": (case_signal_at_start, None),
    "devnull": (case_devnull, False),
    "stdin_stream": (case_stdin_stream, False),
    "record": (case_record, False),
    "window_class": (case_window_class, False),
    "stopped_display": (case_stopped_display, False),
    "stalled_connection": (case_stalled_connection, False),
    "wayland": (case_wayland, False, (1280, 1024)),
    "wayland_tiled": (case_wayland_tiled, False, (1280, 1024)),
}
CASES["tiled.herbstluftwm"] = (case_tiled, "herbstluftwm", (1400, 1100))
# The window managers people use: each puts the window in and out of fullscreen by itself.
for _manager in ("evilwm", "openbox", "fluxbox", "icewm"):
    CASES[f"follow_fullscreen.{_manager}"] = (case_follow_fullscreen, _manager, (1600, 1000))
# Common screens, under a window manager with a title bar and one with thin borders: the
# window opens at the largest whole scale the work area holds with the frame; fullscreen fills
# a screen where the whole scale would leave a fifth or more unused (1366×768: scale 1 would
# show 62 % of the height), and keeps the whole scale where it leaves less (1600×1000: 96 %).
for _manager in ("evilwm", "openbox"):
    CASES[f"fill_screen.{_manager}.1366x768"] = (
        fill_case(1, ("filled", 171, 0, 1024, 768)), _manager, (1366, 768))
    CASES[f"fill_screen.{_manager}.1600x1000"] = (
        fill_case(2, ("scale", 2)), _manager, (1600, 1000))
# icewm's task bar leaves 974 rows, too few for 960 and its 29-pixel frame.
CASES["fill_screen.icewm.1600x1000"] = (fill_case(1, ("scale", 2)), "icewm", (1600, 1000))


def case_names():
    """Each case's name, with what it runs under: (case, window manager, screen)."""
    return {name: (case, window_manager, screen[0] if screen else SCREEN)
            for name, (case, window_manager, *screen) in CASES.items()}


def run_case(name, case, window_manager, quorbel, replay, probe, icon, screen=SCREEN):
    """Runs one case on its own X server of `screen`'s size (none when `window_manager` is None,
    with the window manager it names, evilwm for True); 0 when it passes, 1 (files kept) when
    it fails."""
    keep = tempfile.mkdtemp(prefix=f"quorbel-window-{name}-")
    tmp = os.path.join(keep, "work")
    os.mkdir(tmp)
    tools = Tools(quorbel, replay, probe, icon, tmp, keep)
    x = None
    try:
        if window_manager is not None:
            x = XServer(tmp, window_manager, screen)
        case(tools, x)
    except Failure as failure:
        print(f"FAIL {name}: {failure}", file=sys.stderr)
        print(f"files kept in {keep}", file=sys.stderr)
        return 1
    finally:
        if x:
            x.close()
    shutil.rmtree(keep)
    print(f"ok {name}")
    return 0


def main():
    names = case_names()
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        print("\n".join(names))
        return 0
    if len(sys.argv) != 6 or sys.argv[1] not in names:
        print(__doc__, "cases:", " ".join(names), file=sys.stderr)
        return 2
    case, window_manager, screen = names[sys.argv[1]]
    return run_case(sys.argv[1], case, window_manager, *sys.argv[2:6], screen=screen)


if __name__ == "__main__":
    sys.exit(main())
