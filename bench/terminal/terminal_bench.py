#!/usr/bin/env python3
"""Terminal presenter benchmark: start to first frame, key to present, idle CPU while waiting
for a key (beside busy polling), bytes written per key press in play (24-bit and 16 colours),
and peak memory.

    bench/terminal/terminal_bench.py [path/to/quorbel]    (default: build/release/quorbel)

Runs the game on a pseudo-terminal of 80 x 30 (bench/terminal/pty_timing.py). Prints its
figures as ROW lines (bench/common.py). Bars: <= 300 bytes per key, <= 0.5 % of a core idle,
<= 8 MiB peak RSS."""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import common  # noqa: E402
import pty_timing  # noqa: E402

KEYS = [b"\x1b[C", b"\r", b"\x1b[B", b"\r", b"\x1b[C", b"\x1b[C", b"\r", b"\x1b[D", b"\x1b[B",
        b"\r", b"\x1b[A", b"\r", b"\x1b[B", b"\x1b[B", b"\r", b"\x1b[C", b"\r", b"\x1b[D"] * 3
TRUECOLOR = {"COLORTERM": "truecolor"}


def bytes_per_key(quorbel, environment):
    """Average and largest bytes written per key in play, and the peak RSS, on a terminal that
    knows no synchronized output (so that the frames carry no marks)."""
    session = pty_timing.PtySession(quorbel, environment, answer=pty_timing.PLAIN)
    session.drain(0.15)
    for key in (b"1", b"\r"):  # into play
        os.write(session.fd, key)
        session.drain(0.15)
    sizes = []
    for key in KEYS:
        os.write(session.fd, key)
        sizes.append(session.drain(0.05))
    rss = common.peak_rss_mib(session.pid)
    session.close()
    return sum(sizes) / len(sizes), max(sizes), rss


def start_to_exit_ms(quorbel):
    """The bare cost of starting the program: headless with no input, it ends at once."""
    times = []
    for _ in range(5):
        begin = time.perf_counter()
        subprocess.run([quorbel], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       env=common.headless_env(), check=True)
        times.append(time.perf_counter() - begin)
    return 1000 * statistics.median(times)


def main():
    quorbel = common.program(sys.argv[1:])
    shim = common.busy_poll_shim(quorbel)
    absent = common.missing([quorbel, shim], ["time"])
    if absent:
        common.skip(f"not built or not installed: {absent}")
        return 0
    common.log("Measuring the terminal...")
    timing = pty_timing.first_frame_and_latency(quorbel, TRUECOLOR)
    if timing is None:
        common.skip("this build draws nothing on a terminal")
        return 0
    first, first_bytes, median, largest = timing
    common.row("Terminal, start to first frame (median of 3)", f"{first * 1000:.1f} ms",
               f"start and end headless: {start_to_exit_ms(quorbel):.1f} ms")
    common.row("Terminal, key to present in play (median / max of 50)",
               f"{median * 1000:.2f} / {largest * 1000:.2f} ms",
               f"a byte echoed through the pty: {pty_timing.echo_latency() * 1000:.2f} ms")
    idle = pty_timing.idle_cpu_percent(quorbel, TRUECOLOR, seconds=10)
    busy = pty_timing.idle_cpu_percent(quorbel, dict(TRUECOLOR, LD_PRELOAD=shim))
    common.row("Terminal, idle CPU in play",
               f"{idle:.1f} % of a core ({common.bar(idle, 0.5, '0.5 %')})",
               f"busy-polling: {busy:.1f} %")
    full, full_most, full_rss = bytes_per_key(quorbel, TRUECOLOR)
    ansi, ansi_most, ansi_rss = bytes_per_key(quorbel, {})
    common.row("Terminal, bytes per key in play (24-bit / 16 colours)",
               f"{full:.0f} / {ansi:.0f} (max {full_most} / {ansi_most}; "
               f"{common.bar(max(full, ansi), 300, '300')})",
               f"the first, whole frame: {first_bytes} bytes")
    rss = max(full_rss, ansi_rss)
    common.row("Terminal, peak RSS", f"{rss:.1f} MiB ({common.bar(rss, 8, '8 MiB')})",
               f"headless: {common.headless_rss_mib(quorbel):.1f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
