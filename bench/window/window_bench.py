#!/usr/bin/env python3
"""The desktop window under Xvfb, and under a Wayland compositor nested in it, beside bare SDL2
windows and the same program made never to sleep.

Usage: bench/window/window_bench.py [path/to/quorbel] [--screen WxH] [--runs N]

The game runs as users get it (no SDL variables set), on a virtual screen of --screen (default
3840x2160):

- start to the first presented frame (median over N starts, by turns with two bare SDL2
  windows of the same size that present one frame: a clear through SDL's software renderer,
  the leanest SDL2 window, and a streaming texture scaled up through SDL's default renderer);
- in a fullscreen window (F11, under the evilwm window manager): key-to-present latency over
  200 keys (median, p99) and peak RSS, beside the peak RSS of the bare SDL2 window that
  presents as the game does (its window surface, opened at the game's size and put in
  fullscreen by F11);
- idle CPU at the play screen for 10 s, beside the same program with the busy-polling shim
  preloaded (its own waits turned into checks, so it never sleeps);
- on Wayland (weston nested in the X server through its X11 backend, as the tests run it,
  with an output of the screen's size): key-to-present latency in a fullscreen window (to
  weston's next picture on its output) and peak RSS, beside the same bare window made and put
  in fullscreen the same way (whose window surface SDL keeps in an OpenGL texture there), and
  the peak RSS of a bare window of the output's size that presents a clear through SDL's
  default renderer (OpenGL), with no window surface.

The helpers come from bench/CMakeLists.txt, built beside the game: the shim, the bare window,
and a probe that sees presents through the X DAMAGE extension and sends keys through XTEST.
Prints its figures as ROW lines (bench/common.py). Bars: <= 0.5 % of a core idle, p99 <=
16.7 ms, peak RSS <= the bare window's that presents as the game does + 2 MiB.
"""

import argparse
import contextlib
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import common  # noqa: E402

# SDL's variables for the bare window's clear through its software renderer into the window's
# own framebuffer, on top of an environment that sets none.
FRAMEBUFFER = {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"}
# What the game sets itself under X for its window surface (SDL's hint), for the bare window
# that presents as it does.
PLAIN_SURFACE = {"SDL_FRAMEBUFFER_ACCELERATION": "0"}
# Keys on Wayland, where each takes tens of milliseconds: fewer, so that bench/run keeps within
# its budget.
WAYLAND_KEYS = 60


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


def latency(env, probe, window, keys=200):
    """Key to present over `keys` keys to `window` (a name or an X id): median and p99 (ms) of
    those shown, and how many were held back (not shown within a second: the probe then moves
    the pointer, which hands them on)."""
    # Not the busy-polling shim, if the program has it: the probe's own waits must wait.
    env = {name: value for name, value in env.items() if name != "LD_PRELOAD"}
    out = subprocess.run([probe, "latency", window, str(keys)], env=env, check=True,
                         capture_output=True, text=True, timeout=150).stdout.split()
    latencies = sorted(float(line) for line in out if line != "late")
    p99 = latencies[min(len(latencies) - 1, int(0.99 * len(latencies)))]
    return statistics.median(latencies), p99, out.count("late")


def fullscreen_run(env, command, probe, screen, idle_seconds=0, name="Quorbel", keys=200):
    """One run in a fullscreen window at the play screen (the bare window takes only F11 of the
    keys that bring the game there): idle CPU (%, over `idle_seconds`, if any), key-to-present
    median and p99 (ms, over `keys` keys, if any), peak RSS (MiB)."""
    process = common.processes.start(command, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for_window(env, process, name)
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
        median, p99, _ = latency(env, probe, name, keys) if keys else (None, None, 0)
        return idle, median, p99, common.peak_rss_mib(process.pid)
    finally:
        common.processes.stop(process)


@contextlib.contextmanager
def weston(env, screen, runtime):
    """weston nested in the X server of `env` with an output of `screen`'s size, for the
    duration; yields the environment that reaches it through SDL's Wayland driver and its
    output's X window."""
    width, height = screen.split("x")
    compositor = common.processes.start(
        ["weston", "--backend=x11-backend.so", "--socket=quorbel-bench", f"--width={width}",
         f"--height={height}", "--no-config", "--idle-time=0"],
        env=dict(env, XDG_RUNTIME_DIR=runtime), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    try:
        common.wait_for("weston's socket",
                        lambda: os.path.exists(os.path.join(runtime, "quorbel-bench")))
        output = common.wait_for("weston's output window", lambda: subprocess.run(
            ["xdotool", "search", "--class", "^Weston Compositor$"], env=env,
            capture_output=True, text=True).stdout.split())[0]
        yield dict(env, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="quorbel-bench",
                   SDL_VIDEODRIVER="wayland"), output
    finally:
        common.processes.stop(compositor)


def wayland_run(env, wayland, output, screen, command, probe):
    """The game (or the bare window) fullscreen at the play screen on weston: key-to-present
    median and p99 (ms, to weston's next picture), keys held back, peak RSS (MiB)."""
    process = common.processes.start(command, env=wayland, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # No X window of its own to wait for: weston shows it within a second.
        time.sleep(1.5)
        if process.poll() is not None:
            raise RuntimeError(f"{command[0]} ended on weston")
        # Weston gives the keyboard to the window under a click: the middle of the output,
        # which covers the X screen (no window manager runs). The X pointer starts there, and
        # weston learns where it is only from a move.
        middle = [str(int(size) // 2) for size in screen.split("x")]
        subprocess.run(["xdotool", "mousemove", "0", "0", "mousemove", *middle], env=env,
                       check=True)
        time.sleep(0.5)
        subprocess.run(["xdotool", "click", "1"], env=env, check=True)
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "1", "Return", "F11"], env=env, check=True)
        time.sleep(1)
        median, p99, late = latency(env, probe, output, WAYLAND_KEYS)
        return median, p99, late, common.peak_rss_mib(process.pid)
    finally:
        common.processes.stop(process)


def bare_window_rss(env, command):
    """What a bare SDL2 window of that size on Wayland holds (no X window to wait for)."""
    process = common.processes.start(command, env=env, stdin=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.5)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("quorbel", nargs="?", help="the program (default: the release build's)")
    parser.add_argument("--screen", default="3840x2160", help="virtual screen, WxH")
    parser.add_argument("--runs", type=int, default=15, help="starts for the first-frame median")
    parser.add_argument("--beside", help="another build of the program, measured by turns with "
                        "it (its figures in the reference column)")
    options = parser.parse_args()
    game = common.program([options.quorbel] if options.quorbel else [])
    games = {"": game}
    if options.beside:
        games["beside"] = os.path.abspath(options.beside)
    shim = common.busy_poll_shim(game)
    probe = common.helper(game, os.path.join("bench", "present_probe"))
    bare = common.helper(game, os.path.join("bench", "bare_window"))
    absent = common.missing([*games.values(), shim, probe, bare],
                            ["Xvfb", "xdotool", "evilwm", "weston"])
    if absent:
        common.skip(f"not built or not installed: {absent}")
        return 0
    common.log(f"Measuring the window under Xvfb {options.screen}...")
    screen_width, screen_height = options.screen.split("x")
    with common.xvfb(options.screen) as env, tempfile.TemporaryDirectory() as runtime:
        # Starts first, with no window manager: its borders would count as a first frame.
        width, height = opening_size(env, game)
        for name, program in games.items():
            process = common.processes.start([program], env=env, stdin=subprocess.DEVNULL)
            try:
                wait_for_window(env, process)
                if uses_opengl(process.pid):
                    raise RuntimeError(f"{program} draws through OpenGL under X")
            finally:
                common.processes.stop(process)
        commands = {name: (env, [program]) for name, program in games.items()}
        commands.update({"clear": (dict(env, **FRAMEBUFFER), [bare, width, height]),
                         "texture": (env, [bare, width, height, "texture"])})
        starts = first_frames(probe, commands, options.runs)
        # The yardstick presents as the game does and opens at its size, as the game does.
        surface = [bare, width, height, "surface"]
        with common.window_manager(env):
            runs = {name: fullscreen_run(env, [program], probe, options.screen, 10)
                    for name, program in games.items()}
            busy = fullscreen_run(dict(env, LD_PRELOAD=shim), [game], probe, options.screen, 10)
            # Its peak only (its keys would cost the report's budget some seconds).
            bare_run = fullscreen_run(dict(env, **PLAIN_SURFACE), surface, probe, options.screen,
                                      name="bare", keys=0)
        common.log(f"Measuring the window on weston, output {options.screen}...")
        with weston(env, options.screen, runtime) as (wayland, output):
            on_wayland = {name: wayland_run(env, wayland, output, options.screen, [program],
                                            probe)
                          for name, program in games.items()}
            bare_wayland = wayland_run(env, wayland, output, options.screen, surface, probe)
            bare_gl = bare_window_rss(wayland, [bare, screen_width, screen_height])
    common.log(f"The window opens at {width}x{height}.")

    def beside(results, show):
        """The same figure of the build beside, for the reference column."""
        return f"beside it: {show(results['beside'])}; " if "beside" in results else ""

    idle, median, p99, rss = runs[""]
    goal = bare_run[3] + 2
    common.row("Window, idle CPU in play",
               f"{idle:.1f} % of a core ({common.bar(idle, 0.5, '0.5 %')})",
               beside(runs, lambda run: f"{run[0]:.1f} %") +
               f"busy-polling: {busy[0]:.1f} %")
    common.row(f"Window, key to present, fullscreen {options.screen} (median / p99 of 200)",
               f"{median:.2f} / {p99:.2f} ms (p99 {common.bar(p99, 16.7, '16.7 ms')})",
               beside(runs, lambda run: f"{run[1]:.2f} / {run[2]:.2f} ms") +
               f"busy-polling: {busy[1]:.2f} / {busy[2]:.2f} ms")
    common.row(f"Window, start to first frame, {width}x{height} (median of {options.runs})",
               f"{starts['']:.1f} ms",
               beside(starts, lambda start: f"{start:.1f} ms") +
               f"bare SDL2 window: {starts['clear']:.1f} ms (clear), "
               f"{starts['texture']:.1f} ms (texture)")
    common.row(f"Window, peak RSS, fullscreen {options.screen}",
               f"{rss:.1f} MiB ({common.bar(rss, goal, f'{goal:.1f} MiB')})",
               beside(runs, lambda run: f"{run[3]:.1f} MiB") +
               f"bare SDL2 window: {bare_run[3]:.1f} MiB; busy-polling: {busy[3]:.1f} MiB")
    median, p99, late, rss = on_wayland[""]
    goal = bare_wayland[3] + 2

    def keys(run):
        """A Wayland run's key to present, with the keys weston held back."""
        held = f", {run[2]} held back" if run[2] else ""
        return f"{run[0]:.2f} / {run[1]:.2f} ms{held}"

    common.row(f"Window on Wayland (weston), key to present, fullscreen {options.screen} "
               f"(median / p99 of {WAYLAND_KEYS})",
               f"{keys(on_wayland[''])} (p99 {common.bar(p99, 16.7, '16.7 ms')})",
               beside(on_wayland, keys) + f"bare SDL2 window: {keys(bare_wayland)} (weston "
               "draws its output in software: most of the time; a key held back until the "
               "pointer moved, by weston nested in X, is left out)")
    common.row(f"Window on Wayland (weston), peak RSS, fullscreen {options.screen}",
               f"{rss:.1f} MiB ({common.bar(rss, goal, f'{goal:.1f} MiB')})",
               beside(on_wayland, lambda run: f"{run[3]:.1f} MiB") +
               f"bare SDL2 window: {bare_wayland[3]:.1f} MiB; a clear through OpenGL, no "
               f"window surface: {bare_gl:.1f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
