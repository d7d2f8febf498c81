"""Shared by the fault tests: start the real program headless and watch it."""
import array
import fcntl
import os
import subprocess
import sys
import termios

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import processes  # noqa: E402, F401  (every run ends with the driver, on every path)
from processes import read_proc, waiting_for_input  # noqa: E402, F401
from waiting import Failure, wait_for  # noqa: E402, F401  (the drivers' one wait)


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def expect_eq(got, want, what):
    if got != want:
        fail(f"{what}: got {got!r}, want {want!r}")


def headless_env():
    """No display and no terminal: the program chooses its headless presenter."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    return env


def run_piped(program, data, timeout=120, **kwargs):
    """Feeds `data` through a pipe; the timeout is a hang guard, not a speed goal."""
    return processes.run([program], input=data, capture_output=True, timeout=timeout,
                         env=headless_env(), **kwargs)


def pipe_bytes_left(fd):
    left = array.array("i", [0])
    fcntl.ioctl(fd, termios.FIONREAD, left)
    return left[0]
