"""Shared by the fault tests: start the real program headless and watch it."""
import fcntl
import os
import subprocess
import sys
import termios
import time
import array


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
    return subprocess.run([program], input=data, capture_output=True, timeout=timeout,
                          env=headless_env(), **kwargs)


def pipe_bytes_left(fd):
    left = array.array("i", [0])
    fcntl.ioctl(fd, termios.FIONREAD, left)
    return left[0]


def waiting_for_input(pid):
    """The process sleeps in poll() after reading all it was given."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            state = stat.read().rsplit(")", 1)[1].split()[0]
        with open(f"/proc/{pid}/wchan") as wchan:
            channel = wchan.read()
    except FileNotFoundError:
        return False
    return state == "S" and "poll" in channel


def wait_until(condition, deadline_seconds, what):
    deadline = time.monotonic() + deadline_seconds
    while not condition():
        if time.monotonic() > deadline:
            fail(f"timed out waiting until {what}")
        time.sleep(0.01)
