"""Runs inside a real terminal for real_terminals.py: in_terminal.py WORKDIR PROGRAM...

Notes the terminal's size and its 16 palette colours (as it answers OSC 4), runs the program
(with no display in its environment), notes the palette again and the exit status, then waits
to be ended with the terminal."""
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import termios
import time
import tty

workdir, program = sys.argv[1], sys.argv[2:]


def palette(fd):
    """The terminal's answers to the OSC 4 query for each of colours 0 to 15."""
    saved = termios.tcgetattr(fd)
    tty.setraw(fd)
    try:
        os.write(fd, b"".join(b"\x1b]4;%d;?\x07" % n for n in range(16)) + b"\x1b[c")
        answer, end = b"", time.monotonic() + 10
        while not re.search(rb"\x1b\[\?[0-9;]*c", answer) and time.monotonic() < end:
            if select.select([fd], [], [], 0.1)[0]:
                answer += os.read(fd, 4096)
    finally:
        termios.tcsetattr(fd, termios.TCSANOW, saved)
    return sorted(set(re.findall(rb"\x1b\]4;\d+;[^\x07\x1b]*", answer)))


def note(name, text):
    with open(os.path.join(workdir, name + ".tmp"), "w") as file:
        file.write(text)
    os.rename(os.path.join(workdir, name + ".tmp"), os.path.join(workdir, name))


fd = os.open("/dev/tty", os.O_RDWR)
size = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, b"\0" * 8))
note("winsize", " ".join(map(str, size)))
note("palette-before", "\n".join(map(repr, palette(fd))))
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
status = subprocess.call(program, env=env)
note("palette-after", "\n".join(map(repr, palette(fd))))
note("status", str(status))
signal.pause()
