#!/usr/bin/env python3
"""The desktop window under Xvfb, beside the same program made never to sleep.

Usage: bench/window/window_bench.py [path/to/quorbel] [--screen WxH] [--runs N]

Measures the game (default: build/release/quorbel) as it is and with the busy-polling shim
preloaded (its own waits turned into checks, so it never sleeps): CPU use while waiting at the
play screen for 10 s, key-to-present latency over 200 keys (median, p99) and peak RSS. Then
the game's start to first presented frame (median over N starts, by turns with two bare SDL2
windows that present one frame: a clear, and a streaming texture scaled up), and the peak RSS
of the bare window that presents a clear. The helpers come from bench/CMakeLists.txt, built
beside the game: the shim, the bare window, and a probe that sees presents through the X
DAMAGE extension and sends keys through XTEST.
Uses SDL's software renderer, as the tests do. Prints its figures as ROW lines
(bench/common.py). Bars: <= 0.5 % of a core idle, p99 <= 16.7 ms, <= 20 MiB peak RSS.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import common  # noqa: E402


def wait_for_window(env, process, name="Quorbel"):
    end = time.monotonic() + 30
    while time.monotonic() < end:
        if process.poll() is not None:
            raise RuntimeError(f"{name} ended early")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                               env=env, capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.05)
    raise RuntimeError(f"no {name} window")


def first_frames(env, probe, commands, runs):
    """Median start-to-first-frame of each command, the commands started by turns; standard
    input is /dev/null, as from a desktop menu."""
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            out = subprocess.run([probe, "first-frame", *command], env=env, check=True,
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=60).stdout
            times[name].append(float(out))
    return {name: statistics.median(values) for name, values in times.items()}


def measure(env, game, probe):
    """Idle CPU (%), key-to-present median and p99 (ms) and peak RSS (MiB) of one run."""
    process = subprocess.Popen([game], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for_window(env, process)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
        subprocess.run(["xdotool", "key", "1", "Return"], env=env, check=True)
        time.sleep(1)  # settle at the play screen (a benchmark, not a test)
        before = common.cpu_seconds(process.pid)
        started = time.monotonic()
        time.sleep(10)
        idle = 100 * (common.cpu_seconds(process.pid) - before) / (time.monotonic() - started)
        out = subprocess.run([probe, "latency", "Quorbel", "200"], env=env, check=True,
                             capture_output=True, text=True, timeout=120).stdout
        latencies = sorted(float(line) for line in out.split())
        p99 = latencies[min(len(latencies) - 1, int(0.99 * len(latencies)))]
        return idle, statistics.median(latencies), p99, common.peak_rss_mib(process.pid)
    finally:
        process.terminate()
        process.wait()


def bare_window_rss(env, command):
    """What any SDL2 program's window of that size holds: the floor under the game's RSS."""
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL)
    try:
        wait_for_window(env, process, "bare")
        time.sleep(1)
        return common.peak_rss_mib(process.pid)
    finally:
        process.terminate()
        process.wait()


def window_size(env, game):
    """The size the game picks for its window on this screen."""
    process = subprocess.Popen([game], env=env, stdin=subprocess.DEVNULL)
    try:
        window = wait_for_window(env, process)
        size = subprocess.run(["xdotool", "getwindowgeometry", window], env=env,
                              capture_output=True, text=True).stdout.split()[-1]
    finally:
        process.terminate()
        process.wait()
    return size.split("x")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("quorbel", nargs="?", help="the program (default: the release build's)")
    parser.add_argument("--screen", default="1920x1080", help="virtual screen, WxH")
    parser.add_argument("--runs", type=int, default=15, help="starts for the first-frame median")
    options = parser.parse_args()
    game = common.program([options.quorbel] if options.quorbel else [])
    shim = common.busy_poll_shim(game)
    probe = common.helper(game, os.path.join("bench", "present_probe"))
    bare = common.helper(game, os.path.join("bench", "bare_window"))
    absent = common.missing([game, shim, probe, bare], ["Xvfb", "xdotool"])
    if absent:
        common.skip(f"not built or not installed: {absent}")
        return 0
    common.log(f"Measuring the window under Xvfb {options.screen}...")
    with common.xvfb(options.screen) as env:
        idle, median, p99, rss = measure(env, game, probe)
        busy_idle, busy_median, busy_p99, busy_rss = measure(dict(env, LD_PRELOAD=shim), game,
                                                             probe)
        width, height = window_size(env, game)
        commands = {"game": [game], "clear": [bare, width, height],
                    "texture": [bare, width, height, "texture"]}
        clear_rss = bare_window_rss(env, commands["clear"])
        starts = first_frames(env, probe, commands, options.runs)
    common.log(f"The window: {width}x{height}.")
    common.row("Window, idle CPU in play",
               f"{idle:.1f} % of a core ({common.bar(idle, 0.5, '0.5 %')})",
               f"busy-polling: {busy_idle:.1f} %")
    common.row("Window, key to present (median / p99 of 200)",
               f"{median:.2f} / {p99:.2f} ms (p99 {common.bar(p99, 16.7, '16.7 ms')})",
               f"busy-polling: {busy_median:.2f} / {busy_p99:.2f} ms")
    common.row(f"Window, start to first frame (median of {options.runs})",
               f"{starts['game']:.1f} ms",
               f"bare SDL2 window: {starts['clear']:.1f} ms (clear), "
               f"{starts['texture']:.1f} ms (texture)")
    common.row("Window, peak RSS", f"{rss:.1f} MiB ({common.bar(rss, 20, '20 MiB')})",
               f"busy-polling: {busy_rss:.1f} MiB; bare SDL2 window: {clear_rss:.1f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
