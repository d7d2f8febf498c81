#!/usr/bin/env python3
"""End-to-end tests of the Windows programs under Wine.

Usage: win32_e2e.py CASE PREFIX QUORBEL_EXE REPLAY_EXE HOST_REPLAY WINDOW_PROBE BOX_TEXT_EXE ICONS_DIR
                   OBJDUMP ZIP
       win32_e2e.py --list

PREFIX is the test run's Wine prefix (made by wine.sh create); each case ends its wine server
(`wineserver -k`) whatever happens. quorbel-replay.exe must give exactly the host replay tool's
text, colours and PNG bytes; quorbel.exe is played through pipes, and as a window in a virtual
X server under openbox, where keys and clicks go in through xdotool and the client area, an X
window, is read back and compared pixel for pixel with the host replay tool's picture of the
same keys at a whole scale by window_probe, as the Linux window's tests do
(tests/console/window/window_probe.cpp). Every wait polls for what it expects until a deadline.
"""

import os
import re
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support"))
import processes  # noqa: E402  (every process here ends with the driver, on every path)
from png_reader import read_png  # noqa: E402
import waiting  # noqa: E402
from waiting import Failure, check  # noqa: E402, F401
import xvfb  # noqa: E402

SCREEN = (1400, 1100)  # the window opens at scale 2, with room for its frame
DEADLINE = 60.0  # seconds for any one expected state: Wine starts slowly on a busy machine
POLL = 0.1
CLOCK = "07:30:15.42"

# replay's key tokens and the keys xdotool presses for them
XDOTOOL_KEYS = {"Up": "Up", "Down": "Down", "Left": "Left", "Right": "Right",
                "Enter": "Return", "Esc": "Escape"}

# Key scripts for the replay tool: every screen, clicks, a random board at a fixed clock, and
# keys beyond the game's (function keys, Ctrl+C, bytes above 127).
REPLAY_SCRIPTS = [
    [],
    ["1"],
    ["1", "Right", "Right", "Right", "Right", "Right", "Left"],
    ["1", "Right", "Right", "Enter", "Right", "Down", "Enter", "Down", "Enter"],
    ["1", "Left", "Enter", "Enter", "Esc", "Right", "Enter", "0x03", "q"],
    ["2", "Enter", "Down", "Enter"],
    ["2", "x", "Enter", "Esc"],
    ["3", "Right", "Enter", "Down", "Down", "Enter", "ext:0x3B", "Esc", "Right", "Enter"],
    ["click:160,184", "click:252,280", "click:25,25", "click:35,45", "click:100,150"],
    ["click:200,215", "click:5,5", "click:45,25", "click:391,159", "click:15,35"],
    ["ext:0x86", "0xE1", "9", "1", "Enter", "ext:0x53", "Enter"],
]

# Piped games and the statuses they end with, as on Linux (tests/app/program_stdin.sh).
PIPED = [
    (b"xyz", 0, "end of piped input at the title"),
    (b"1\r\r\x1bq", 0, "Q in play"),
    (b"3\r\x1b\rQ trailing bytes never read", 0, "Q in play after the editor"),
    (b"", 0, "empty input"),
    (b"2\r\r\r", 0, "a random board, then the end of input"),
]


def wait_until(what, attempt, deadline=DEADLINE):
    return waiting.wait_until(what, attempt, deadline, POLL)


class Tools:
    def __init__(self, prefix, quorbel, replay, host_replay, probe, box_text, icons, objdump,
                 zip_path):
        self.prefix, self.quorbel, self.replay = prefix, quorbel, replay
        self.host_replay, self.probe, self.box_text, self.icons = host_replay, probe, box_text, icons
        self.objdump, self.zip = objdump, zip_path
        self.work = tempfile.mkdtemp(prefix="win32-e2e-")

    def wine_env(self, display=None):
        env = xvfb.environment(display) if display else dict(os.environ)
        if not display:
            env.pop("DISPLAY", None)
            env.pop("WAYLAND_DISPLAY", None)
        env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        return env

    def end_wine(self):
        processes.run(["wineserver", "-k"], env=self.wine_env(), stderr=subprocess.DEVNULL)

    def replay_png(self, tokens):
        path = os.path.join(self.work, "replay.png")
        out = processes.run([self.host_replay, "--png", path] + list(tokens))
        check(out.returncode == 0, f"the host replay tool failed on {tokens}")
        return path


def replay_report(command, tokens, png, env=None):
    out = processes.run(command + ["--clock", CLOCK, "--text", "--colors", "--png", png] +
                        tokens, capture_output=True, env=env)
    with open(png, "rb") as file:
        return out.returncode, out.stdout, file.read()


# ---- cases without a display ----

# Windows' own DLLs that a program may import; anything else would have to lie beside it.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "advapi32.dll",
               "shell32.dll", "ole32.dll", "ntdll.dll"}


def case_program(tools):
    """quorbel.exe as it is shipped: a GUI program, at most 2 MiB, importing Windows' own DLLs
    only, with the icon at 16 to 256 pixels, version information and the manifest; the zip
    holds it, README.txt, LICENSE.txt and FONT-LICENSE.txt."""
    check(os.path.getsize(tools.quorbel) <= 2 * 1024 * 1024,
          f"quorbel.exe is {os.path.getsize(tools.quorbel)} bytes")
    out = processes.run([tools.objdump, "-p", tools.quorbel], capture_output=True)
    text = out.stdout.decode()
    check(out.returncode == 0 and "(Windows GUI)" in text, "quorbel.exe is no GUI program")
    dlls = {line.split(":", 1)[1].strip().lower() for line in text.splitlines()
            if "DLL Name:" in line}
    check(dlls and dlls <= SYSTEM_DLLS, f"quorbel.exe imports {sorted(dlls - SYSTEM_DLLS)}")
    out = processes.run(["wrestool", "-l", tools.quorbel], capture_output=True)
    resources = out.stdout.decode()
    for kind in ["type=group_icon", "type=version", "--type=24 "]:
        check(kind in resources, f"no {kind} resource in quorbel.exe:\n{resources}")
    manifest = processes.run(["wrestool", "-x", "--raw", "--type=24", tools.quorbel],
                             capture_output=True).stdout
    check(b"<dpiAwareness" in manifest and b"PerMonitorV2" in manifest,
          "the manifest asks for no per-monitor DPI awareness")
    version = processes.run(["wrestool", "-x", "--raw", "--type=16", tools.quorbel],
                            capture_output=True).stdout.decode("utf-16-le", errors="replace")
    check("ProductName" in version and "Quorbel" in version and "quorbel.exe" in version,
          "the version information names no Quorbel")
    icon = os.path.join(tools.work, "quorbel.ico")
    processes.run(["wrestool", "-x", "--type=group_icon", "-o", icon, tools.quorbel])
    out = processes.run(["icotool", "-l", icon], capture_output=True)
    sizes = {int(word.split("=")[1]) for word in out.stdout.decode().split()
             if word.startswith("--width=")}
    check({16, 32, 48, 256} <= sizes, f"the icon's sizes are {sorted(sizes)}")
    with zipfile.ZipFile(tools.zip) as archive:
        names = sorted(archive.namelist())
        check(names == ["FONT-LICENSE.txt", "LICENSE.txt", "README.txt", "quorbel.exe"],
              f"the zip holds {names}")
        with open(tools.quorbel, "rb") as file:
            check(archive.read("quorbel.exe") == file.read(), "the zip's quorbel.exe is another")
        readme = archive.read("README.txt").decode()
        check("Alt+Enter" in readme and "\r\n" in readme, "README.txt: no controls or no CRLF")

def case_replay(tools):
    """quorbel-replay.exe: the host replay tool's text, colours and PNG, byte for byte."""
    env = tools.wine_env()
    for tokens in REPLAY_SCRIPTS:
        windows = replay_report(["wine", tools.replay], tokens,
                                os.path.join(tools.work, "windows.png"), env)
        linux = replay_report([tools.host_replay], tokens, os.path.join(tools.work, "linux.png"))
        check(windows[0] == linux[0], f"{tokens}: status {windows[0]}, not {linux[0]}")
        check(windows[1] == linux[1], f"{tokens}: the text and colours differ")
        check(windows[2] == linux[2], f"{tokens}: the PNG files differ")


def piped_games(tools, env):
    keys = os.path.join(tools.work, "keys")
    for data, want, what in PIPED:
        out = processes.run(["wine", tools.quorbel], input=data, capture_output=True, env=env,
                            timeout=DEADLINE)
        check(out.returncode == want, f"{what}: status {out.returncode}, not {want}")
        check(out.stdout == b"" and out.stderr == b"", f"{what}: wrote {out.stdout + out.stderr}")
        with open(keys, "wb") as file:
            file.write(data)
        with open(keys, "rb") as file:
            out = processes.run(["wine", tools.quorbel], stdin=file, env=env, timeout=DEADLINE)
        check(out.returncode == want, f"{what} from a file: status {out.returncode}")


def case_piped(tools):
    """Piped games and games from a file end with Linux's statuses, where no window opens."""
    piped_games(tools, tools.wine_env())


def case_record(tools):
    """--record FILE with piped keys: the file, written as the game goes, replays with the host
    replay tool to the screen of the keys at the clock it recorded."""
    env = tools.wine_env()
    played = os.path.join(tools.work, "played.keys")
    keys = b"2\r\r\x1b\rx"
    out = processes.run(["wine", tools.quorbel, "--record", "played.keys"], input=keys,
                        capture_output=True, env=env, cwd=tools.work, timeout=DEADLINE)
    check(out.returncode == 0 and out.stderr == b"", f"status {out.returncode}: {out.stderr!r}")
    with open(played, "rb") as file:
        recorded = file.read()
    tokens = recorded.decode().split()
    check(recorded.endswith(b"\n") and b"\r" not in recorded and len(tokens) == 7 and
          tokens[1].startswith("clock:") and
          tokens[:1] + tokens[2:] == ["2", "Enter", "Enter", "Esc", "Enter", "x"],
          f"the record is {recorded!r}")
    def picture(tokens):
        with open(tools.replay_png(tokens), "rb") as file:
            return file.read()
    check(picture(["--keys", played]) ==
          picture(["--clock", tokens[1][6:], "2", "Enter", "Enter", "Esc", "Enter", "x"]),
          "the record does not replay to the screen of its keys")
    out = processes.run(["wine", tools.quorbel, "--record", "no-such-folder\\x.keys"],
                        input=b"1", capture_output=True, env=env, cwd=tools.work,
                        timeout=DEADLINE)
    check(out.returncode == 1 and b"cannot write the record" in out.stderr,
          f"an unwritable record: {out.returncode} {out.stderr!r}")


def case_command_line(tools):
    """--help and --version print to the standard output they were given; a bad argument is
    status 2 with a line on standard error."""
    env = tools.wine_env()
    out = processes.run(["wine", tools.quorbel, "--version"], capture_output=True, env=env)
    check(out.returncode == 0 and out.stdout.startswith(b"quorbel ") and
          len(out.stdout.split()) == 2, f"--version: {out.returncode} {out.stdout!r}")
    out = processes.run(["wine", tools.quorbel, "--help"], capture_output=True, env=env)
    check(out.returncode == 0 and b"Alt+Enter" in out.stdout and b"usage: quorbel" in out.stdout,
          f"--help: {out.returncode} {out.stdout[:200]!r}")
    out = processes.run(["wine", tools.quorbel, "--frobnicate"], capture_output=True, env=env)
    check(out.returncode == 2 and b"unexpected argument '--frobnicate'" in out.stderr,
          f"a bad argument: {out.returncode} {out.stderr!r}")


# ---- the window, in a virtual X server ----

class Desktop:
    """Xvfb and openbox, ended with the case."""

    def __init__(self, screen=SCREEN):
        self.screen = screen
        self.server, self.display = xvfb.start(f"{screen[0]}x{screen[1]}")
        self.env = xvfb.environment(self.display)
        self.manager = processes.start(["openbox", "--sm-disable"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def run(self, command):
        out = processes.run(command, capture_output=True, env=self.env, timeout=DEADLINE)
        return out.returncode, out.stdout.decode(errors="replace")

    def close(self):
        processes.stop(self.manager)
        processes.stop(self.server)


class Game:
    """quorbel.exe in a window on the desktop; `stdin` as it is given."""

    def __init__(self, tools, desktop, stdin=subprocess.DEVNULL):
        self.tools, self.desktop = tools, desktop
        self.stderr = tempfile.TemporaryFile()
        self.process = processes.start(["wine", tools.quorbel], stdin=stdin,
                                       stdout=subprocess.DEVNULL, stderr=self.stderr,
                                       env=tools.wine_env(desktop.display))
        self.window = wait_until("the window titled Quorbel", self.find_window)

    def find_window(self, reason):
        check(self.process.poll() is None, f"quorbel.exe ended with {self.process.returncode}")
        status, out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name",
                                        "^Quorbel$"])
        reason.append(f"xdotool search: {status}")
        return out.split()[0] if status == 0 and out.split() else None

    def geometry(self):
        """The client area: (left, top, width, height) on the X screen."""
        status, out = self.desktop.run(["xwininfo", "-id", self.window])
        check(status == 0, f"xwininfo: {out}")
        fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
        return tuple(int(fields[name]) for name in ["Absolute upper-left X",
                                                    "Absolute upper-left Y", "Width", "Height"])

    def keys(self, tokens):
        for token in tokens:
            self.key(XDOTOOL_KEYS.get(token, token))

    def key(self, name):
        status, out = self.desktop.run(["xdotool", "key", "--window", self.window, name])
        check(status == 0, f"xdotool key {name}: {out}")

    def click(self, x, y):
        """A left click at client pixel (x, y)."""
        status, out = self.desktop.run(["xdotool", "mousemove", "--window", self.window, str(x),
                                        str(y), "click", "1"])
        check(status == 0, f"xdotool click: {out}")

    def expect(self, tokens, what, scale=2, size=None):
        """Waits until the client area is `size` (width, height; the scale's own by default)
        and shows replay's picture of `tokens` at `scale`, centred, with black bars around;
        returns the client area's place and size."""
        width, height = size or (640 * scale, 480 * scale)
        want = {"scale": scale, "left": (width - 640 * scale) // 2,
                "top": (height - 480 * scale) // 2, "width": width, "height": height}
        expected = self.tools.replay_png(tokens)

        def attempt(reason):
            status, out = self.desktop.run([self.tools.probe, "match", self.window, expected])
            reason.append(out.strip().replace("\n", "; "))
            words = out.split()
            found = ({words[i]: int(words[i + 1]) for i in range(0, 10, 2)}
                     if status == 0 and words[:1] == ["scale"] else None)
            if found != want:
                reason.append(f"want {want}; {out.strip()}")
                return None
            geometry = self.geometry()
            return geometry if geometry[2:] == (width, height) else None

        return wait_until(f"{what}", attempt)

    def wait_exit(self):
        def attempt(reason):
            reason.append("quorbel.exe still running")
            return self.process.poll()
        return wait_until("quorbel.exe to end", attempt)

    def close(self):
        processes.stop(self.process)
        self.stderr.close()


def window_case(body, screen=SCREEN):
    def run(tools):
        desktop = Desktop(screen)
        try:
            body(tools, desktop)
        finally:
            tools.end_wine()
            desktop.close()
    return run


def icon_of_window(desktop, window):
    """The window's _NET_WM_ICON as {size: rows of 0xAARRGGBB}."""
    status, out = desktop.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"])
    check(status == 0 and "=" in out, f"no icon on the window: {out}")
    numbers = [int(word) for word in out.split("=", 1)[1].replace(",", " ").split()]
    icons = {}
    while len(numbers) >= 2:
        width, height = numbers[0], numbers[1]
        pixels = numbers[2:2 + width * height]
        icons[(width, height)] = pixels
        numbers = numbers[2 + width * height:]
    return icons


@window_case
def case_window(tools, desktop):
    """Titled Quorbel, centred at the largest whole scale that fits, with the program's icon;
    keys show what replay shows; a click presses the cell under it."""
    game = Game(tools, desktop)
    try:
        left, top, width, height = game.expect([], "the title at scale 2")
        # Centred on the screen, frame included (openbox's title bar is at most 40 pixels).
        check(abs(left + width // 2 - SCREEN[0] // 2) <= 8 and
              abs(top + height // 2 - SCREEN[1] // 2) <= 40, f"window at {left},{top}")
        icons = icon_of_window(desktop, game.window)
        for size in (16, 32):
            check((size, size) in icons, f"no {size}x{size} icon: {sorted(icons)}")
            _, _, want = read_png(os.path.join(tools.icons, f"{size}.png"))
            seen = icons[(size, size)]
            for y in range(size):
                for x in range(size):
                    r, g, b, a = want[y][x]
                    argb = seen[y * size + x] & 0xFFFFFFFF
                    check(a < 128 and argb >> 24 < 128 or
                          a >= 128 and argb & 0xFFFFFF == (r << 16 | g << 8 | b),
                          f"{size}x{size} icon pixel ({x}, {y}) is {argb:08X}")
        tokens = ["1", "Right", "Right", "Enter", "Down", "Right", "Enter", "Esc", "Right"]
        game.keys(tokens)
        game.expect(tokens, "the game after keys")
        # A click on a cell's inside (screen pixel 35, 45) presses it: Enter on that cell.
        game.click(2 * 35 + 1, 2 * 45 + 1)
        tokens += ["click:35,45"]
        game.expect(tokens, "the board after a click on a cell")
        game.click(2 * 600, 2 * 400)  # on the screen beside the board: nothing
        game.keys(["Up"])
        game.expect(tokens + ["Up"], "a key after a click that did nothing")
    finally:
        game.close()


@window_case
def case_keys(tools, desktop):
    """Every kind of key the game reads: digits and letters as typed, Enter, Escape, the
    arrows, function keys (which the game ignores), and Ctrl+C (code 3, nothing in play)."""
    game = Game(tools, desktop)
    try:
        game.keys(["3", "Right", "Down", "Enter", "F1", "Esc", "Right", "Enter"])
        game.expect(["3", "Right", "Down", "Enter", "ext:0x3B", "Esc", "Right", "Enter"],
                    "the editor's board played")
        game.keys(["ctrl+c", "Delete", "Home", "Down", "Enter"])
        tokens = ["0x03", "ext:0x53", "ext:0x47", "Down", "Enter"]
        game.expect(["3", "Right", "Down", "Enter", "ext:0x3B", "Esc", "Right", "Enter"] + tokens,
                    "play after Ctrl+C and the extended keys")
        # The window goes with the key, so xdotool may find it gone: its status says nothing.
        game.desktop.run(["xdotool", "key", "--window", game.window, "q"])
        check(game.wait_exit() == 0, f"status {game.process.returncode} after Q in play")
    finally:
        game.close()


@window_case
def case_fullscreen(tools, desktop):
    """Alt+Enter and F11 go borderless fullscreen over the whole screen and back; the game sees
    neither (Enter would leave the selection)."""
    game = Game(tools, desktop)
    try:
        game.keys(["1"])
        windowed = game.expect(["1"], "the selection")
        for there, back in [("alt+Return", "alt+Return"), ("F11", "F11")]:
            game.key(there)
            place = game.expect(["1"], f"fullscreen after {there}", size=SCREEN)
            check(place[:2] == (0, 0), f"fullscreen at {place}")
            game.key(back)
            again = game.expect(["1"], f"the window back after {back}")
            check(again == windowed, f"the window came back at {again}, not {windowed}")
        game.keys(["Enter"])
        game.expect(["1", "Enter"], "play after a plain Enter")
    finally:
        game.close()


def case_fullscreen_pointer(tools, desktop):
    """F11 fills the screen wherever the pointer rests: on the picture's top rows and on the
    window's top edge (where openbox under Wine used to leave the window at its size in the
    corner), as in the middle. A 1920x1080 screen, where the window opens at scale 2 with the
    picture's top 69 pixels down."""
    game = Game(tools, desktop)
    try:
        game.keys(["1"])
        left, top, width, _ = game.expect(["1"], "the selection")
        status, out = desktop.run(["xprop", "-id", game.window, "-notype", "_NET_FRAME_EXTENTS"])
        check(status == 0 and "=" in out, f"no frame extents: {out}")
        frame_top = int(out.split("=")[1].split(",")[2])
        places = [("the picture's top rows", top + 9), ("the window's top edge", top - frame_top),
                  ("the middle of the picture", top + 480)]
        for what, y in places:
            for attempt in range(3):
                status, out = desktop.run(["xdotool", "mousemove", str(left + width // 2), str(y)])
                check(status == 0, f"xdotool mousemove: {out}")
                game.key("F11")
                place = game.expect(["1"], f"fullscreen with the pointer on {what} ({attempt})",
                                    size=desktop.screen)
                check(place[:2] == (0, 0), f"fullscreen at {place}")
                game.key("F11")
                game.expect(["1"], f"the window back, the pointer on {what} ({attempt})")
    finally:
        game.close()


@window_case
def case_resize(tools, desktop):
    """Resized, the window shows the screen at the largest whole scale that fits, centred with
    black bars. (Its least size of 640x480 is Windows' to hold, from WM_GETMINMAXINFO: Wine
    keeps the Windows side at it but tells an X window manager no least size.)"""
    game = Game(tools, desktop)
    try:
        game.keys(["1"])
        game.expect(["1"], "the selection at scale 2")
        for asked, size in [((1000, 700), (1000, 700)), ((1300, 1000), (1300, 1000)),
                            ((640, 480), (640, 480))]:
            status, out = desktop.run(["xdotool", "windowsize", game.window, str(asked[0]),
                                       str(asked[1])])
            check(status == 0, f"xdotool windowsize: {out}")
            scale = min(size[0] // 640, size[1] // 480)
            game.expect(["1"], f"the selection in a window asked to be {asked}", scale=scale,
                        size=size)
    finally:
        game.close()


@window_case
def case_close(tools, desktop):
    """Closing the window from the window manager ends the run with status 0, from the title
    and from play."""
    for screen in [[], ["1", "Enter"]]:
        game = Game(tools, desktop)
        try:
            game.keys(screen)
            game.expect(screen, f"the screen of {screen}")
            status, out = desktop.run(["wmctrl", "-i", "-c", game.window])
            check(status == 0, f"wmctrl -c: {out}")
            check(game.wait_exit() == 0, f"status {game.process.returncode} after closing")
        finally:
            game.close()


# A line of a message box's text, followed by another, that the box may wrap as it likes: the
# end of a sentence, or a row of the keys ("play: arrows move the frame, ...").
BOX_LINE = re.compile(r"[.:)\]]$|^[a-z]+: ")


@window_case
def case_message_box(tools, desktop):
    """Started with no standard handles and no console, as Explorer starts it, --version and
    --help show a message box titled Quorbel; Enter closes it and the program ends with
    status 0. The box says what the console would, with no line broken for 80 columns: a
    proportional font wraps it again, raggedly."""
    env = tools.wine_env(desktop.display)
    for argument in ["--version", "--help"]:
        console = processes.run(["wine", tools.quorbel, argument], capture_output=True,
                                env=tools.wine_env()).stdout.decode()
        process = processes.start(["wine", "start", "/wait", "/unix", tools.quorbel, argument],
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, env=env)
        try:
            def box(reason):
                check(process.poll() is None, f"ended with {process.returncode} before a box")
                status, out = desktop.run(["xdotool", "search", "--onlyvisible", "--name",
                                           "^Quorbel$"])
                reason.append(f"xdotool search: {status}")
                if status != 0 or not out.split():
                    return None
                text = processes.run(["wine", tools.box_text], capture_output=True, env=env,
                                     timeout=DEADLINE)
                reason.append(text.stderr.decode())
                return (out.split()[0], text.stdout.decode()) if text.returncode == 0 else None
            window, text = wait_until(f"a message box titled Quorbel for {argument}", box)
            status, out = desktop.run(["xwininfo", "-id", window])
            fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
            width, height = int(fields["Width"]), int(fields["Height"])
            check(width < desktop.screen[0] and height < desktop.screen[1] and
                  (width, height) != (1280, 960), f"a window of {width}x{height}, not a box")
            words = text.replace(":", "").split()
            check(words == console.replace(":", "").split(),
                  f"{argument}: the box says {text!r}, not {console!r}")
            lines = text.rstrip("\n").split("\n")
            for line, after in zip(lines, lines[1:]):
                check(not line or not after or BOX_LINE.search(line),
                      f"{argument}: the box's line {line!r} is cut short")
            # As a person would: the box brought to the front, then Enter. (Enter sent to the
            # box's window alone was mostly lost on the second box of a run.)
            desktop.run(["xdotool", "windowactivate", "--sync", window, "key", "Return"])

            def ended(reason):
                reason.append("still running")
                return process.poll()
            check(wait_until(f"the end after the box of {argument}", ended) == 0,
                  f"status {process.returncode} after the box")
        finally:
            processes.stop(process)


@window_case
def case_piped_window(tools, desktop):
    """Keys piped into the window are played and end the run as on Linux; the window shows
    them while the pipe stays open."""
    read_end, write_end = os.pipe()
    game = Game(tools, desktop, stdin=read_end)
    os.close(read_end)
    try:
        os.write(write_end, b"1\r")
        game.expect(["1", "Enter"], "play after piped keys")
        os.write(write_end, b"\x1b")
        os.close(write_end)
        write_end = None
        check(game.wait_exit() == 0, f"status {game.process.returncode} at the end of input")
    finally:
        if write_end is not None:
            os.close(write_end)
        game.close()
    piped_games(tools, tools.wine_env(desktop.display))


def plain_case(body):
    def run(tools):
        try:
            body(tools)
        finally:
            tools.end_wine()
    return run


CASES = {
    "program": case_program,
    "replay": plain_case(case_replay),
    "piped": plain_case(case_piped),
    "command_line": plain_case(case_command_line),
    "record": plain_case(case_record),
    "window": case_window,
    "keys": case_keys,
    "fullscreen": case_fullscreen,
    "fullscreen_pointer": window_case(case_fullscreen_pointer, screen=(1920, 1080)),
    "resize": case_resize,
    "close": case_close,
    "piped_window": case_piped_window,
    "message_box": case_message_box,
}


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    name = sys.argv[1]
    # Wine wants an absolute WINEPREFIX; the rest are made absolute alike.
    tools = Tools(*(os.path.abspath(path) if os.sep in path else path
                    for path in sys.argv[2:]))
    try:
        CASES[name](tools)
    except Failure as failure:
        print(f"{name}: FAILED: {failure}")
        return 1
    finally:
        subprocess.run(["rm", "-rf", tools.work])
    print(f"{name}: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
