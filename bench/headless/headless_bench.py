#!/usr/bin/env python3
"""The program with no display: the replay tool's speed and memory over a million keys, the
program fed through a pipe, and its idle CPU in play beside busy polling.

    bench/headless/headless_bench.py [path/to/quorbel]    (default: build/release/quorbel)

Prints its figures as ROW lines (bench/common.py)."""
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import common  # noqa: E402


def number(value):
    return f"{value:,.0f}".replace(",", " ")


def timed_run(command, stdin=None, cpu=None):
    """Wall time and output of one child; it must end with status 0. The child's processor
    time (user and system) is appended to `cpu` if given."""
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    begin = time.perf_counter()
    result = subprocess.run(command, stdin=stdin, capture_output=True, env=common.headless_env())
    elapsed = time.perf_counter() - begin
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if cpu is not None:
        cpu.append(after.ru_utime - used.ru_utime + after.ru_stime - used.ru_stime)
    if result.returncode != 0:
        raise RuntimeError(f"{command[0]} failed: {result.stderr.decode(errors='replace')}")
    return elapsed, result.stdout


def replay(replay_tool):
    """Keys per second through quorbel-replay for 1 000 000 keys, against merely decoding them."""
    generator = random.Random(1)
    tokens = ["1", "Enter"] + [generator.choice(
        ["Up", "Down", "Left", "Right", "Enter", "Enter", "Esc", "x"]) for _ in range(999_998)]
    with tempfile.NamedTemporaryFile("w", suffix=".keys", delete=False) as script:
        script.write(" ".join(tokens))
    try:
        decode, full, full_cpu = [], [], []
        for _ in range(3):
            seconds, out = timed_run([replay_tool, "--decode-only", "--keys", script.name])
            if out.split()[0] != b"1000000":
                raise RuntimeError(f"decode-only read {out!r}")
            decode.append(seconds)
            full.append(timed_run([replay_tool, "--keys", script.name], cpu=full_cpu)[0])
        rss = common.peak_rss_of_run_mib([replay_tool, "--keys", script.name])
        decode_rss = common.peak_rss_of_run_mib([replay_tool, "--decode-only", "--keys",
                                                 script.name])
    finally:
        os.unlink(script.name)
    keys = len(tokens)
    run_rate, decode_rate = keys / statistics.median(full), keys / statistics.median(decode)
    cpu_rate = keys / statistics.median(full_cpu)
    verdict = "meets" if run_rate >= 100_000 else "BELOW"
    common.row("Headless replay, 1 000 000 keys (keys/s, median of 3)",
               f"{number(run_rate)} ({verdict} the bar of 100 000); "
               f"per processor second {number(cpu_rate)}",
               f"reading and decoding alone: {number(decode_rate)}")
    common.row("Headless replay, peak RSS", f"{rss:.1f} MiB",
               f"decoding alone: {decode_rss:.1f} MiB")


def pipe(quorbel):
    """The real program fed 100 000 bytes through a pipe, against three keys."""
    generator = random.Random(7)
    keys = bytes(b for b in range(256) if b not in b"Qq")
    data = b"1\r" + bytes(generator.choice(keys) for _ in range(100_000))
    with tempfile.TemporaryFile() as feed:
        feed.write(data)
        feed.seek(0)
        seconds = timed_run(["sh", "-c", f"cat | {quorbel}"], stdin=feed)[0]
        feed.seek(0)
        rss = common.peak_rss_of_run_mib([quorbel], stdin=feed)
    common.row("Headless program, 100 000 keys through a pipe",
               f"{seconds:.2f} s, peak RSS {rss:.1f} MiB",
               f"three keys: peak RSS {common.headless_rss_mib(quorbel):.1f} MiB")


def idle(quorbel, seconds=3.0):
    """The program waiting in play for its next piped key, against the same program with the
    busy-polling shim."""
    def percent(env):
        game = subprocess.Popen([quorbel], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                env=env)
        try:
            game.stdin.write(b"1\r")
            game.stdin.flush()
            time.sleep(0.3)
            before, started = common.cpu_seconds(game.pid), time.monotonic()
            time.sleep(seconds)
            return 100 * (common.cpu_seconds(game.pid) - before) / (time.monotonic() - started)
        finally:
            game.kill()
            game.wait()
    busy = common.headless_env(LD_PRELOAD=common.busy_poll_shim(quorbel))
    common.row("Headless program, idle CPU in play",
               f"{percent(common.headless_env()):.1f} % of a core",
               f"busy-polling: {percent(busy):.1f} %")


def main():
    quorbel = common.program(sys.argv[1:])
    replay_tool = common.helper(quorbel, "quorbel-replay")
    absent = common.missing([quorbel, replay_tool, common.busy_poll_shim(quorbel)], ["time"])
    if absent:
        common.skip(f"not built or not installed: {absent}")
        return 0
    common.log("Measuring the replay tool and the headless program...")
    replay(replay_tool)
    pipe(quorbel)
    idle(quorbel)
    return 0


if __name__ == "__main__":
    sys.exit(main())
