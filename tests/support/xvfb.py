"""A virtual X server for a test, a benchmark or a screenshot: Xvfb on a display number it picks
itself, and the environment that reaches it with none of SDL's variables set, the program as
users get it."""
import os
import select
import subprocess
import time

import processes

# What would steer the program away from the X server, or SDL's drawing away from its default.
_NOT_INHERITED = ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY", "SDL_RENDER_DRIVER",
                  "SDL_FRAMEBUFFER_ACCELERATION")


def start(screen, stderr=subprocess.DEVNULL, deadline=30):
    """Xvfb with one screen of `screen` ("WIDTHxHEIGHT", 24-bit), no TCP, and no reset when its
    last client goes. Returns the process (ended with the driver, see processes) and its display
    name; stops it and raises RuntimeError if it has not named its display within `deadline`
    seconds."""
    read_end, write_end = os.pipe()
    try:
        server = processes.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                  f"{screen}x24", "-nolisten", "tcp", "-noreset"],
                                 pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=stderr)
        os.close(write_end)
        write_end = None
        number = b""
        end = time.monotonic() + deadline
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(end - time.monotonic(), 0))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                processes.stop(server)
                raise RuntimeError("Xvfb did not start")
            number += chunk
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)
    return server, ":" + number.decode().strip()


def environment(display, base=None):
    """`base` (this process's environment by default) with DISPLAY set to `display` and none of
    the variables that would choose another display or renderer."""
    env = dict(os.environ if base is None else base)
    for name in _NOT_INHERITED:
        env.pop(name, None)
    env["DISPLAY"] = display
    return env
