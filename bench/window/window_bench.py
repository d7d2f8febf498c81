#!/usr/bin/env python3
"""The desktop window under Xvfb, by both of its ways to the screen, beside bare SDL2 windows
and the same program made never to sleep.

Usage: bench/window/window_bench.py [path/to/quorbel] [--screen WxH] [--runs N]

The window puts its picture on the screen one of two ways: drawn into the window's
framebuffer (SDL's software renderer's way), or as a texture that an OpenGL renderer scales
(Mesa's llvmpipe under Xvfb). The game runs as users get it (no SDL variables set) and by the
other way (asked for with SDL_RENDER_DRIVER), on a virtual screen of --screen (default
3840x2160):

- start to the first presented frame (median over N starts, by turns with two bare SDL2
  windows of the same size that present one frame: a clear through SDL's software renderer,
  the leanest SDL2 window, and a streaming texture scaled up through SDL's default renderer);
- in a fullscreen window (F11, under the evilwm window manager): key-to-present latency over
  200 keys (median, p99) and peak RSS, beside the peak RSS of the bare window that presents a
  clear at the size of the screen;
- as users get it, idle CPU at the play screen for 10 s, beside the same program with the
  busy-polling shim preloaded (its own waits turned into checks, so it never sleeps).

The helpers come from bench/CMakeLists.txt, built beside the game: the shim, the bare window,
and a probe that sees presents through the X DAMAGE extension and sends keys through XTEST.
Prints its figures as ROW lines (bench/common.py). Bars: <= 0.5 % of a core idle, p99 <=
16.7 ms, peak RSS as users get it <= the bare window's + 2 MiB.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import common  # noqa: E402

# SDL's variables for each way, on top of an environment that sets none.
FRAMEBUFFER = {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"}
OPENGL = {"SDL_RENDER_DRIVER": "opengl"}


def wait_for_window(env, process, name="Quorbel"):
    def attempt():
        if process.poll() is not None:
            raise RuntimeError(f"{name} ended early")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                               env=env, capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    return common.wait_for(f"{name} window", attempt)


def uses_opengl(pid):
    """Whether the running program drew through Mesa's OpenGL (its DRI driver is mapped)."""
    with open(f"/proc/{pid}/maps") as maps:
        return any(line.rstrip().endswith("_dri.so") for line in maps)


def window_size(env, window):
    out = subprocess.run(["xdotool", "getwindowgeometry", window], env=env, capture_output=True,
                         text=True).stdout.split()
    return out[-1] if out else ""


def first_frames(probe, commands, runs):
    """Median start-to-first-frame of each (environment, command), started by turns; standard
    input is /dev/null, as from a desktop menu."""
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, (env, command) in commands.items():
            out = subprocess.run([probe, "first-frame", *command], env=env, check=True,
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=60).stdout
            times[name].append(float(out))
    return {name: statistics.median(values) for name, values in times.items()}


def fullscreen_run(env, game, probe, screen, idle_seconds=0):
    """One run in a fullscreen window at the play screen: whether it drew through OpenGL, idle
    CPU (%, over `idle_seconds`, if any), key-to-present median and p99 (ms), peak RSS (MiB)."""
    process = common.processes.start([game], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for_window(env, process)
        opengl = uses_opengl(process.pid)
        subprocess.run(["xdotool", "mousemove", "100", "100"], env=env, check=True)
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, check=True)
        subprocess.run(["xdotool", "key", "1", "Return", "F11"], env=env, check=True)
        common.wait_for("fullscreen window", lambda: window_size(env, window) == screen)
        time.sleep(1)  # settle at the play screen (a benchmark, not a test)
        idle = None
        if idle_seconds:
            before = common.cpu_seconds(process.pid)
            started = time.monotonic()
            time.sleep(idle_seconds)
            idle = 100 * (common.cpu_seconds(process.pid) - before) / (time.monotonic() - started)
        out = subprocess.run([probe, "latency", "Quorbel", "200"], env=env, check=True,
                             capture_output=True, text=True, timeout=120).stdout
        latencies = sorted(float(line) for line in out.split())
        p99 = latencies[min(len(latencies) - 1, int(0.99 * len(latencies)))]
        return opengl, idle, statistics.median(latencies), p99, common.peak_rss_mib(process.pid)
    finally:
        common.processes.stop(process)


def bare_window_rss(env, command):
    """What the leanest SDL2 window of that size holds: the floor under the game's RSS."""
    process = common.processes.start(command, env=env, stdin=subprocess.DEVNULL)
    try:
        wait_for_window(env, process, "bare")
        time.sleep(1)
        return common.peak_rss_mib(process.pid)
    finally:
        common.processes.stop(process)


def opening_size(env, game):
    """The size the game picks for its window on this screen."""
    process = common.processes.start([game], env=env, stdin=subprocess.DEVNULL)
    try:
        return window_size(env, wait_for_window(env, process)).split("x")
    finally:
        common.processes.stop(process)


def way(opengl):
    return "OpenGL texture" if opengl else "framebuffer"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("quorbel", nargs="?", help="the program (default: the release build's)")
    parser.add_argument("--screen", default="3840x2160", help="virtual screen, WxH")
    parser.add_argument("--runs", type=int, default=15, help="starts for the first-frame median")
    options = parser.parse_args()
    game = common.program([options.quorbel] if options.quorbel else [])
    shim = common.busy_poll_shim(game)
    probe = common.helper(game, os.path.join("bench", "present_probe"))
    bare = common.helper(game, os.path.join("bench", "bare_window"))
    absent = common.missing([game, shim, probe, bare], ["Xvfb", "xdotool", "evilwm"])
    if absent:
        common.skip(f"not built or not installed: {absent}")
        return 0
    common.log(f"Measuring the window under Xvfb {options.screen}...")
    screen_width, screen_height = options.screen.split("x")
    with common.xvfb(options.screen) as env:
        # Starts first, with no window manager: its borders would count as a first frame.
        width, height = opening_size(env, game)
        process = common.processes.start([game], env=env, stdin=subprocess.DEVNULL)
        try:
            wait_for_window(env, process)
            users = uses_opengl(process.pid)
        finally:
            common.processes.stop(process)
        other = dict(env, **(FRAMEBUFFER if users else OPENGL))
        commands = {"users": (env, [game]), "other": (other, [game]),
                    "clear": (dict(env, **FRAMEBUFFER), [bare, width, height]),
                    "texture": (env, [bare, width, height, "texture"])}
        starts = first_frames(probe, commands, options.runs)
        clear_rss = bare_window_rss(dict(env, **FRAMEBUFFER),
                                    [bare, screen_width, screen_height])
        with common.window_manager(env):
            fullscreen_opengl, idle, median, p99, rss = fullscreen_run(env, game, probe,
                                                                       options.screen, 10)
            busy = fullscreen_run(dict(env, LD_PRELOAD=shim), game, probe, options.screen, 10)
            other_run = fullscreen_run(other, game, probe, options.screen)
    if fullscreen_opengl != users or other_run[0] == users:
        raise RuntimeError("a run took another way to the screen than the first")
    ours, theirs = way(users), way(not users)
    common.log(f"The window opens at {width}x{height}; as users get it, by the {ours}.")
    goal = clear_rss + 2
    common.row("Window, idle CPU in play",
               f"{idle:.1f} % of a core ({common.bar(idle, 0.5, '0.5 %')})",
               f"busy-polling: {busy[1]:.1f} %")
    common.row(f"Window, key to present, fullscreen {options.screen} (median / p99 of 200)",
               f"{ours}: {median:.2f} / {p99:.2f} ms (p99 {common.bar(p99, 16.7, '16.7 ms')})",
               f"{theirs}: {other_run[2]:.2f} / {other_run[3]:.2f} ms; "
               f"busy-polling: {busy[2]:.2f} / {busy[3]:.2f} ms")
    common.row(f"Window, start to first frame, {width}x{height} (median of {options.runs})",
               f"{ours}: {starts['users']:.1f} ms",
               f"{theirs}: {starts['other']:.1f} ms; bare SDL2 window: {starts['clear']:.1f} ms "
               f"(clear), {starts['texture']:.1f} ms (texture)")
    common.row(f"Window, peak RSS, fullscreen {options.screen}",
               f"{ours}: {rss:.1f} MiB ({common.bar(rss, goal, f'{goal:.1f} MiB')})",
               f"{theirs}: {other_run[4]:.1f} MiB; bare SDL2 window: {clear_rss:.1f} MiB; "
               f"busy-polling: {busy[4]:.1f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
