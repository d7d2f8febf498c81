"""Start to first frame, key to present and idle CPU for a program that draws on a terminal,
measured on a pseudo-terminal of 80 x 30 that answers the program's questions like a plain
terminal, by default one with synchronized output (mode 2026): each frame then ends with
ESC [ ? 2026 l, which marks the moment the terminal would show it."""
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import common  # noqa: E402

FRAME_END = b"\x1b[?2026l"
DEVICE_ATTRIBUTES = b"\x1b[c"
SYNCHRONIZED = b"\x1b[?2026;2$y\x1b[?1;2c"  # mode 2026 known; a VT100 with no images
PLAIN = b"\x1b[?1;2c"  # a VT100 with no images, nothing else known


class PtySession:
    """The program on a pseudo-terminal of its own, with only the environment given (no
    display); the terminal answers the device attributes query with `answer`."""

    def __init__(self, program, environment, answer=SYNCHRONIZED):
        env = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8"}
        env.update(environment)
        self.answer = answer
        self.started = time.perf_counter()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 640, 480))
            os.execve(program, [program], env)
        self.pending = b""
        self.received = 0  # bytes read so far

    def read(self):
        """One read; answers the device attributes query. Empty once the program has ended."""
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            return b""
        if DEVICE_ATTRIBUTES in self.pending[-2:] + chunk:
            os.write(self.fd, self.answer)
        return chunk

    def read_until_frame(self, deadline=5.0):
        """Reads until a frame ends; returns the time it ended, or None at the deadline."""
        end = time.perf_counter() + deadline
        while True:
            at = self.pending.find(FRAME_END)
            if at >= 0:
                self.pending = self.pending[at + len(FRAME_END):]
                return time.perf_counter()
            left = end - time.perf_counter()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return None
            chunk = self.read()
            if not chunk:
                return None
            self.pending += chunk
            self.received += len(chunk)

    def drain(self, quiet=0.1):
        """Reads until nothing comes for `quiet` seconds; returns the number of bytes read."""
        count = 0
        while select.select([self.fd], [], [], quiet)[0]:
            chunk = self.read()
            if not chunk:
                break
            count += len(chunk)
        self.pending = b""
        return count

    def close(self):
        os.kill(self.pid, signal.SIGTERM)
        self.drain()
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def idle_cpu_percent(program, environment, seconds=3.0):
    """Share of one core used while play waits for a key."""
    session = PtySession(program, environment)
    session.read_until_frame()
    for key in (b"1", b"\r"):
        os.write(session.fd, key)
        session.drain()
    before, started = common.cpu_seconds(session.pid), time.monotonic()
    end = started + seconds
    while time.monotonic() < end:  # keep reading so that no output blocks the program
        session.drain(max(end - time.monotonic(), 0.01))
    used = common.cpu_seconds(session.pid) - before
    percent = 100 * used / (time.monotonic() - started)
    session.close()
    return percent


def first_frame_and_latency(program, environment, keys=50):
    """Median seconds from start to the first whole frame (over three starts), the bytes up to
    it, and median and largest seconds from writing a key in play to the end of the frame it
    causes. None when no frame comes (no terminal presenter in the build)."""
    starts = []
    for _ in range(3):
        session = PtySession(program, environment)
        shown = session.read_until_frame()
        first_bytes = session.received - len(session.pending)
        session.close()
        if shown is None:
            return None
        starts.append(shown - session.started)
    session = PtySession(program, environment)
    session.read_until_frame()
    os.write(session.fd, b"1")
    session.drain()
    os.write(session.fd, b"\r")
    session.drain()
    latencies = []
    for i in range(keys):
        session.pending = b""
        sent = time.perf_counter()
        os.write(session.fd, b"\x1b[C" if i % 2 == 0 else b"\x1b[D")
        shown = session.read_until_frame()
        if shown is None:
            break
        latencies.append(shown - sent)
        session.drain(0.005)
    session.close()
    if not latencies:
        return None
    return statistics.median(starts), first_bytes, statistics.median(latencies), max(latencies)


def echo_latency(samples=50):
    """The floor for any program on a pseudo-terminal: a byte echoed back by cat in raw mode."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execv("/bin/sh", ["sh", "-c", "stty raw -echo; echo ready; exec cat"])
    got = b""
    while b"ready" not in got:
        got += os.read(fd, 1024)
    times = []
    for _ in range(samples):
        sent = time.perf_counter()
        os.write(fd, b"x")
        while b"x" not in os.read(fd, 1024):
            pass
        times.append(time.perf_counter() - sent)
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(fd)
    return statistics.median(times)
