#!/usr/bin/env python3
"""The key-stream fuzz target's speed: inputs per second per worker, fuzzing from its seed
corpus with the fuzz test's options, beside the puzzle-book target measured the same way.

    bench/fuzz/fuzz_bench.py    (builds the fuzz preset's two targets in build/fuzz first)

Each session is one worker on a fresh corpus with a seed of its own, so that a run can be
repeated. Prints its figures as ROW lines (bench/common.py)."""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import common  # noqa: E402

SESSION_SECONDS = 15
SEEDS = (1, 2, 3)
GOAL = 500  # inputs per second per worker, for the key-stream target


def build(build_dir):
    """The two targets in the fuzz preset's tree (clang++, ASan + UBSan, libFuzzer), as the
    fuzz test builds them."""
    common.log("Building the fuzz targets...")
    subprocess.run(["cmake", "--preset", "fuzz", "-DQUORBEL_TESTS=ON"], cwd=common.ROOT,
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", str(os.cpu_count() or 1), "--target",
                    "quorbel_fuzz_key_stream", "quorbel_fuzz_book_text"], cwd=common.ROOT,
                   check=True, stdout=subprocess.DEVNULL)


def session(target, seeds_dir, seed, seconds):
    """One worker fuzzing from the seeds for `seconds`: its inputs per second and peak RSS in
    MiB, as libFuzzer counts them."""
    with tempfile.TemporaryDirectory() as work:
        result = subprocess.run(
            [target, f"-seed={seed}", f"-max_total_time={seconds}", "-timeout=10",
             "-rss_limit_mb=1024", "-max_len=4096", "-close_fd_mask=3", "-print_final_stats=1",
             f"-artifact_prefix={work}/", work, seeds_dir],
            capture_output=True, text=True, env=dict(os.environ, UBSAN_OPTIONS="halt_on_error=1"))
    stats = dict(re.findall(r"^stat::(\w+):\s+(\d+)", result.stderr, re.M))
    if result.returncode != 0 or "average_exec_per_sec" not in stats:
        raise RuntimeError(f"{os.path.basename(target)} failed: "
                           f"{(result.stderr.strip().splitlines() or ['no output'])[-1]}")
    return int(stats["average_exec_per_sec"]), int(stats.get("peak_rss_mb", 0))


def main():
    build_dir = os.path.join(common.ROOT, "build", "fuzz")
    if not shutil.which("clang++"):
        common.skip("clang++ is not installed")
        return 0
    try:
        build(build_dir)
    except subprocess.CalledProcessError as failed:
        common.skip(f"the fuzz build failed ({failed.cmd[1]})")
        return 0
    corpus = os.path.join(common.ROOT, "tests", "fuzz", "corpus")
    key_stream = os.path.join(build_dir, "quorbel_fuzz_key_stream")
    book = os.path.join(build_dir, "quorbel_fuzz_book_text")
    common.log(f"Fuzzing the key-stream target, {len(SEEDS)} sessions of {SESSION_SECONDS} s...")
    sessions = [session(key_stream, os.path.join(corpus, "key_stream"), seed, SESSION_SECONDS)
                for seed in SEEDS]
    rates = [rate for rate, _ in sessions]
    rate = statistics.median(rates)
    book_rate, _ = session(book, os.path.join(corpus, "book_text"), SEEDS[0], SESSION_SECONDS)
    verdict = "meets" if rate >= GOAL else "BELOW"
    common.row(f"Fuzzing, key-stream target from its seeds (inputs/s per worker, median of "
               f"{len(SEEDS)} sessions of {SESSION_SECONDS} s)",
               f"{rate:.0f} ({verdict} the goal of {GOAL}); sessions "
               f"{' / '.join(str(r) for r in rates)}; peak RSS {max(r for _, r in sessions)} MiB",
               f"the puzzle-book target the same way: {book_rate}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
