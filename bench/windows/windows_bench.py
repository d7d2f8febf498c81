#!/usr/bin/env python3
"""quorbel.exe, the Windows program: its size, and under Wine in a virtual X server its idle
CPU in play and its start to first frame, beside a bare Win32 window's under Wine (the floor:
most of quorbel.exe's start is Wine's own) and the Linux window's in the same X server.

Usage: bench/windows/windows_bench.py QUORBEL_EXE LINUX_QUORBEL PRESENT_PROBE BARE_WINDOW_EXE
                                      [--runs N]

Wine runs in a prefix of this run's own under the Windows build (made fresh, its wine server
ended at the end). Start to first frame is present_probe's (bench/window/present_probe.cpp):
from starting the program until the screen first shows a pixel that is not black, the two
programs started by turns; Wine's figures include Wine's own start. The bare window
(bench/windows/bare_win32_window.cpp) has quorbel.exe's client area there and paints it one
colour. Idle CPU counts the
program's process and, separately, the wine server's. Prints ROW lines (bench/common.py). Bar:
quorbel.exe at most 2 MiB.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import common  # noqa: E402

SCREEN = "1920x1080"
CLIENT = ("1280", "960")  # quorbel.exe's client area on that screen: scale 2


def wine_env(prefix, base):
    env = dict(base, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    return env


def wait_for_window(env, process):
    def attempt():
        if process.poll() is not None:
            raise RuntimeError("quorbel.exe ended early")
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Quorbel$"],
                              env=env, capture_output=True, text=True).stdout.split()
    return common.wait_for("Quorbel window", attempt, deadline=60)[0]  # Wine starts slowly


def wineserver_pids(prefix):
    """The wine server of the prefix: the process whose WINEPREFIX it is."""
    pids = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as file:
                name = os.path.basename(file.read().split(b"\0")[0])
            with open(f"/proc/{pid}/environ", "rb") as file:
                environ = file.read().split(b"\0")
        except OSError:
            continue
        if name.startswith(b"wineserver") and b"WINEPREFIX=" + prefix.encode() in environ:
            pids.append(int(pid))
    return pids


def idle_cpu(env, exe, prefix, seconds=5):
    """% of a core the program and the wine server take while the game waits in play."""
    process = common.processes.start(["wine", exe], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for_window(env, process)
        subprocess.run(["xdotool", "key", "--window", window, "1", "Return"], env=env,
                       check=True)
        time.sleep(1)  # settle at the play screen (a benchmark, not a test)
        servers = wineserver_pids(prefix)
        before = common.cpu_seconds(process.pid)
        server_before = sum(common.cpu_seconds(pid) for pid in servers)
        started = time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - started
        game = 100 * (common.cpu_seconds(process.pid) - before) / elapsed
        server = 100 * (sum(common.cpu_seconds(pid) for pid in servers) - server_before) / elapsed
        return game, server
    finally:
        common.processes.stop(process)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("quorbel")
    parser.add_argument("probe")
    parser.add_argument("bare")
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    absent = common.missing([options.exe, options.quorbel, options.probe, options.bare],
                            ["wine", "wineserver", "wineboot", "Xvfb", "xdotool"])
    if absent:
        common.skip(f"not built or not installed: {absent}")
        return 0
    size = os.path.getsize(options.exe)
    common.row("Windows, quorbel.exe size",
               f"{size / 1024:.0f} KiB ({common.bar(size, 2 * 1024 * 1024, '2 MiB')})",
               f"Linux quorbel (release, not stripped): "
               f"{os.path.getsize(options.quorbel) / 1024:.0f} KiB")

    prefix = os.path.join(os.path.dirname(os.path.abspath(options.exe)), "bench-wine-prefix")
    shutil.rmtree(prefix, ignore_errors=True)
    common.log("Making a Wine prefix...")
    plain = wine_env(prefix, common.headless_env())
    try:
        subprocess.run(["wineboot", "-i"], env=plain, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        # A wine server started without a display would break the windows opened later.
        subprocess.run(["wineserver", "-k"], env=plain)
        common.log(f"Measuring quorbel.exe under Wine and Xvfb {SCREEN}...")
        with common.xvfb(SCREEN) as x_env:
            env = wine_env(prefix, x_env)
            commands = {"wine": (env, ["wine", options.exe]),
                        "bare": (env, ["wine", options.bare, *CLIENT]),
                        "linux": (x_env, [options.quorbel])}
            times = {name: [] for name in commands}
            for _ in range(options.runs + 1):
                for name, (run_env, command) in commands.items():
                    out = subprocess.run([options.probe, "first-frame", *command], env=run_env,
                                         check=True, stdin=subprocess.DEVNULL,
                                         capture_output=True, text=True, timeout=60).stdout
                    times[name].append(float(out))
            # The first start of Wine in a new prefix also sets the prefix up: left out.
            starts = {name: statistics.median(values[1:]) for name, values in times.items()}
            game, server = idle_cpu(env, options.exe, prefix)
    finally:
        subprocess.run(["wineserver", "-k"], env=plain)
        shutil.rmtree(prefix, ignore_errors=True)
    common.row("Windows under Wine, idle CPU in play", f"{game:.1f} % of a core",
               f"the wine server meanwhile: {server:.1f} %")
    common.row(f"Windows under Wine, start to first frame, {SCREEN} screen "
               f"(median of {options.runs})", f"{starts['wine']:.1f} ms",
               f"bare Win32 window under Wine: {starts['bare']:.1f} ms; "
               f"Linux window: {starts['linux']:.1f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
