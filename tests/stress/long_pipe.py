"""100 000 bytes of keys through a pipe into the real program: it reads them all and ends with
status 0, and its memory does not grow with the length of the input."""
import random
import resource
import subprocess
import sys

from stress_lib import expect_eq, fail, headless_env

quorbel = sys.argv[1]


def peak_rss_kib(data):
    """Peak resident memory of one run, measured in a child of its own."""
    probe = ("import resource, subprocess, sys\n"
             "r = subprocess.run([sys.argv[1]], input=sys.stdin.buffer.read(),\n"
             "                   capture_output=True, timeout=300)\n"
             "print(r.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
    result = subprocess.run([sys.executable, "-c", probe, quorbel], input=data,
                            capture_output=True, timeout=320, env=headless_env())
    if result.returncode != 0:
        fail(f"probe: {result.stderr.decode(errors='replace')}")
    status, rss = result.stdout.split()
    expect_eq(int(status), 0, "status")
    return int(rss)


# Every byte but Q and q, so play never ends early and all of the input is read; each of the
# three setups in turn, and a last run that ends with Q after the whole flood.
generator = random.Random(7)
keys = bytes(b for b in range(256) if b not in b"Qq")
flood = bytes(generator.choice(keys) for _ in range(100_000))
short_rss = peak_rss_kib(b"1\r\x1b")
for setup in (b"1", b"2", b"3"):
    rss = peak_rss_kib(setup + flood)
    # The keys are read a block at a time as they are needed: no queue of the whole input.
    if rss > short_rss + 16 * 1024:
        fail(f"peak RSS {rss} KiB after 100 000 keys, {short_rss} KiB after three")
result = subprocess.run([quorbel], input=b"1\r" + flood + b"\x1bq", capture_output=True,
                        timeout=300, env=headless_env())
expect_eq(result.returncode, 0, "status after Q")
print(f"long_pipe: ok (peak RSS {rss} KiB, {short_rss} KiB for three keys)")
