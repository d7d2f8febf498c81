#!/usr/bin/env python3
"""Terminal presenter benchmark: bytes written per key press in play (24-bit and 16 colours),
idle CPU while waiting for a key, and peak memory.

    bench/terminal/terminal_bench.py [path/to/quorbel]    (default: build/release/quorbel)

Runs the game on a pseudo-terminal of 80 x 30 that answers like a plain terminal (no images).
Bars: <= 300 bytes per key, <= 0.5 % of a core idle, <= 8 MB peak RSS."""
import os
import pty
import select
import struct
import sys
import termios
import fcntl
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
QUORBEL = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release/quorbel")
KEYS = [b"\x1b[C", b"\r", b"\x1b[B", b"\r", b"\x1b[C", b"\x1b[C", b"\r", b"\x1b[D", b"\x1b[B",
        b"\r", b"\x1b[A", b"\r", b"\x1b[B", b"\x1b[B", b"\r", b"\x1b[C", b"\r", b"\x1b[D"] * 3


def start(environment):
    env = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color"}
    env.update(environment)
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 640, 480))
        os.execve(QUORBEL, [QUORBEL], env)
    return pid, fd


def drain(fd, quiet=0.15):
    """Reads until nothing comes for `quiet` seconds; answers the device attributes query."""
    got = b""
    while select.select([fd], [], [], quiet)[0]:
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # the program has ended
            break
        if not chunk:
            break
        if b"\x1b[c" in chunk:
            os.write(fd, b"\x1b[?1;2c")
        got += chunk
    return got


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_kb(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


def run(name, environment, idle_seconds):
    pid, fd = start(environment)
    drain(fd)
    os.write(fd, b"1")
    drain(fd)
    os.write(fd, b"\r")  # into play
    drain(fd)
    sizes = []
    for key in KEYS:
        os.write(fd, key)
        sizes.append(len(drain(fd, 0.05)))
    result = {"bytes/key": sum(sizes) / len(sizes), "max bytes/key": max(sizes)}
    if idle_seconds:
        before, started = cpu_seconds(pid), time.monotonic()
        time.sleep(idle_seconds)
        used = cpu_seconds(pid) - before
        result["idle CPU %"] = 100 * used / (time.monotonic() - started)
    result["peak RSS MB"] = peak_rss_kb(pid) / 1024
    os.write(fd, b"q")
    drain(fd)
    os.waitpid(pid, 0)
    print(f"{name:10} " + "  ".join(f"{k} {v:.2f}" for k, v in result.items()))
    return result


def main():
    print(f"quorbel: {QUORBEL}, {len(KEYS)} keys in play (arrows and Enter)")
    truecolor = run("24-bit", {"COLORTERM": "truecolor"}, 10)
    ansi = run("16-colour", {}, 0)
    ok = (truecolor["bytes/key"] <= 300 and ansi["bytes/key"] <= 300 and
          truecolor["idle CPU %"] <= 0.5 and
          max(truecolor["peak RSS MB"], ansi["peak RSS MB"]) <= 8)
    print("bars met" if ok else "a bar is missed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
