"""100 000 bytes of keys through a pipe into the real program: it reads them all and ends with
status 0, and its memory does not grow with the length of the input."""
import random
import subprocess
import sys
import tempfile

from stress_lib import processes, expect_eq, fail, headless_env

quorbel = sys.argv[1]


def peak_rss_kib(data):
    """Peak resident memory of one run, as GNU time measures it for its child."""
    with tempfile.NamedTemporaryFile("r") as report:
        result = processes.run(["/usr/bin/time", "-f", "%M", "-o", report.name, quorbel],
                                input=data, capture_output=True, timeout=300, env=headless_env())
        expect_eq(result.returncode, 0, "status")
        return int(report.read().split()[-1])


def built_with_asan():
    with open(quorbel, "rb") as program:
        return b"__asan_init" in program.read()


# Every byte but Q and q, so play never ends early and all of the input is read; each of the
# three setups in turn, and a last run that ends with Q after the whole flood.
generator = random.Random(7)
keys = bytes(b for b in range(256) if b not in b"Qq")
flood = bytes(generator.choice(keys) for _ in range(100_000))
# The keys are read a block at a time as they are needed, never queued as a whole: 100 000
# keys cost no more memory than three. AddressSanitizer's allocator keeps freed blocks and
# its own records, so it gets a looser bound.
allowed_growth_kib = 16 * 1024 if built_with_asan() else 2 * 1024
short_rss = peak_rss_kib(b"1\r\x1b")
for setup in (b"1", b"2", b"3"):
    rss = peak_rss_kib(setup + flood)
    if rss > short_rss + allowed_growth_kib:
        fail(f"peak RSS {rss} KiB after 100 000 keys, {short_rss} KiB after three")
result = processes.run([quorbel], input=b"1\r" + flood + b"\x1bq", capture_output=True,
                        timeout=300, env=headless_env())
expect_eq(result.returncode, 0, "status after Q")
print(f"long_pipe: ok (peak RSS {rss} KiB, {short_rss} KiB for three keys)")
