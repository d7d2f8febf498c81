#!/usr/bin/env python3
"""The desktop window under Xvfb, beside a build of the same presenter that never sleeps.

Usage: bench/window/window_bench.py [--screen WxH] [--runs N]

Builds the release game, a busy-polling build (QUORBEL_BUSY_POLL=ON) and two small helpers
(a bare SDL2 window, and a probe that sees presents through the X DAMAGE extension and sends
keys through XTEST), then prints for each build: CPU use while waiting at the play screen for
10 s, key-to-present latency over 200 keys (median, p99), start to first presented frame
(median over N starts, by turns with two bare SDL2 windows that present one frame: a clear,
and a streaming texture scaled up) and peak RSS, beside that of the bare window that presents
a clear; and the ratios.
Uses SDL's software renderer, as the tests do.
"""

import argparse
import os
import select
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HERE = os.path.join(ROOT, "bench", "window")
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
import processes  # noqa: E402  (Xvfb and the windows end with the benchmark, on every path)
OUT = os.path.join(ROOT, "build", "bench-window")


def build():
    jobs = str(os.cpu_count() or 4)
    quiet = dict(stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--preset", "release", "-S", ROOT], check=True, cwd=ROOT, **quiet)
    subprocess.run(["cmake", "--build", os.path.join(ROOT, "build", "release"), "-j", jobs,
                    "--target", "quorbel"], check=True, **quiet)
    busy = os.path.join(OUT, "busy")
    subprocess.run(["cmake", "-S", ROOT, "-B", busy, "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUORBEL_BUSY_POLL=ON", "-DQUORBEL_TESTS=OFF"], check=True, **quiet)
    subprocess.run(["cmake", "--build", busy, "-j", jobs, "--target", "quorbel"], check=True,
                   **quiet)
    sdl = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], check=True,
                         capture_output=True, text=True).stdout.split()
    flags = ["g++", "-O2", "-std=c++20", "-Wall", "-Wextra", "-Werror"]
    subprocess.run(flags + [os.path.join(HERE, "bare_window.cpp"), "-o",
                            os.path.join(OUT, "bare_window")] + sdl, check=True)
    subprocess.run(flags + [os.path.join(HERE, "present_probe.cpp"), "-o",
                            os.path.join(OUT, "present_probe"), "-lX11", "-lXdamage", "-lXtst",
                            "-lXfixes"], check=True)
    return {"sleeping": os.path.join(ROOT, "build", "release", "quorbel"),
            "busy-polling": os.path.join(busy, "quorbel")}


def start_x(screen):
    read_end, write_end = os.pipe()
    server = processes.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               f"{screen}x24", "-nolisten", "tcp", "-noreset"],
                              pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], 30)
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read_end)
    env = dict(os.environ, DISPLAY=":" + number.decode().strip(), SDL_RENDER_DRIVER="software",
               SDL_FRAMEBUFFER_ACCELERATION="0")
    env.pop("WAYLAND_DISPLAY", None)
    return server, env


def cpu_seconds(pid):
    """CPU time of every thread of the process, from the scheduler's nanosecond counts."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as file:
            total += int(file.read().split()[0])
    return total / 1e9


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as file:
        for line in file:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def wait_for_window(env, process, name="Quorbel"):
    end = time.monotonic() + 30
    while time.monotonic() < end:
        if process.poll() is not None:
            raise SystemExit(f"{name} ended early")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                               env=env, capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.05)
    raise SystemExit("no Quorbel window")


def first_frames(env, commands, runs):
    """Median start-to-first-frame of each command, the commands started by turns; standard
    input is /dev/null, as from a desktop menu."""
    probe = os.path.join(OUT, "present_probe")
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            out = subprocess.run([probe, "first-frame", *command], env=env, check=True,
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=60).stdout
            times[name].append(float(out))
    return {name: statistics.median(values) for name, values in times.items()}


def measure(env, game):
    figures = {}
    process = processes.start([game], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for_window(env, process)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
        subprocess.run(["xdotool", "key", "1", "Return"], env=env, check=True)
        time.sleep(1)  # settle at the play screen (a benchmark, not a test)
        before = cpu_seconds(process.pid)
        started = time.monotonic()
        time.sleep(10)
        used = cpu_seconds(process.pid) - before
        figures["idle CPU %"] = 100 * used / (time.monotonic() - started)
        out = subprocess.run([os.path.join(OUT, "present_probe"), "latency", "Quorbel", "200"],
                             env=env, check=True, capture_output=True, text=True,
                             timeout=120).stdout
        latencies = sorted(float(line) for line in out.split())
        figures["latency median ms"] = statistics.median(latencies)
        figures["latency p99 ms"] = latencies[min(len(latencies) - 1,
                                                  int(0.99 * len(latencies)))]
        figures["peak RSS MB"] = peak_rss_mb(process.pid)
    finally:
        process.terminate()
        process.wait()
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--screen", default="1920x1080", help="virtual screen, WxH")
    parser.add_argument("--runs", type=int, default=15, help="starts for the first-frame median")
    options = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    games = build()
    server, env = start_x(options.screen)
    try:
        results = {name: measure(env, game) for name, game in games.items()}
        # The bare window opens at the size the game picks on this screen.
        probe = processes.start([games["sleeping"]], env=env, stdin=subprocess.DEVNULL)
        window = wait_for_window(env, probe)
        size = subprocess.run(["xdotool", "getwindowgeometry", window], env=env,
                              capture_output=True, text=True).stdout.split()[-1]
        probe.terminate()
        probe.wait()
        width, height = size.split("x")
        commands = {name: [game] for name, game in games.items()}
        commands["bare"] = [os.path.join(OUT, "bare_window"), width, height]
        commands["bare texture"] = [os.path.join(OUT, "bare_window"), width, height, "texture"]
        # What any SDL2 program's window of that size holds: the floor under the game's RSS.
        reference = processes.start(commands["bare"], env=env, stdin=subprocess.DEVNULL)
        wait_for_window(env, reference, "bare")
        time.sleep(1)
        bare_rss = peak_rss_mb(reference.pid)
        reference.terminate()
        reference.wait()
        starts = first_frames(env, commands, options.runs)
        bare = starts.pop("bare")
        bare_texture = starts.pop("bare texture")
        for name, value in starts.items():
            results[name]["first frame ms"] = value
    finally:
        server.terminate()
        server.wait()

    sleeping, busy = results["sleeping"], results["busy-polling"]
    print(f"Window presenter under Xvfb {options.screen} (window {width}x{height}), "
          f"software renderer")
    print(f"{'':24}{'sleeping':>12}{'busy-polling':>14}{'ratio':>9}   bar")
    bars = {"idle CPU %": "<= 0.5", "latency median ms": "", "latency p99 ms": "<= 16.7",
            "first frame ms": f"<= bare window {bare:.1f}", "peak RSS MB": "<= 20"}
    for name in sleeping:
        ratio = sleeping[name] / busy[name] if busy[name] else float("nan")
        print(f"{name:24}{sleeping[name]:12.2f}{busy[name]:14.2f}{ratio:9.3f}   {bars[name]}")
    print(f"{'bare window, clear':24}{bare:12.2f}{'':14}{sleeping['first frame ms'] / bare:9.3f}"
          "   first frame ms; ratio: game / bare")
    print(f"{'bare window, texture':24}{bare_texture:12.2f}{'':14}"
          f"{sleeping['first frame ms'] / bare_texture:9.3f}"
          "   (a 640x480 streaming texture scaled up by SDL)")
    print(f"{'bare window RSS':24}{bare_rss:12.2f}{'':14}"
          f"{sleeping['peak RSS MB'] / bare_rss:9.3f}   peak RSS MB; ratio: game / bare")
    for name, met in [("idle CPU", sleeping["idle CPU %"] <= 0.5),
                      ("latency p99", sleeping["latency p99 ms"] <= 16.7),
                      ("peak RSS", sleeping["peak RSS MB"] <= 20),
                      ("first frame vs bare clear", sleeping["first frame ms"] <= bare),
                      ("first frame vs bare texture", sleeping["first frame ms"] <= bare_texture)]:
        print(f"  {name}: {'met' if met else 'NOT met'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
