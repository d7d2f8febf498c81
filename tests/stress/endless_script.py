"""quorbel-replay --keys from a pipe without end (yes Enter): the script is read as the game
takes its keys, so the replay's memory stays what it was after the first megabyte, however much
of the pipe it has read. The title screen ignores Enter, so the run goes on until it is ended."""
import subprocess
import sys

from stress_lib import processes, fail, read_proc, wait_for

replay = sys.argv[2]
first_bytes = 1 << 20
later_bytes = 32 << 20


def read_bytes(pid):
    """What the replay has read so far (rchar counts every read, the pipe's included)."""
    for line in read_proc(pid, "io").splitlines():
        if line.startswith("rchar:"):
            return int(line.split()[1])
    return 0


def peak_rss_kib(pid):
    for line in read_proc(pid, "status").splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    fail("no VmHWM for the replay")


def built_with_asan():
    with open(replay, "rb") as program:
        return b"__asan_init" in program.read()


yes = processes.start(["yes", "Enter"], stdout=subprocess.PIPE)
run = processes.start([replay, "--keys", "/dev/stdin"], stdin=yes.stdout,
                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
yes.stdout.close()
try:
    def read_past(count):
        return lambda: run.poll() is not None or read_bytes(run.pid) >= count
    wait_for("the replay to read its first megabyte", read_past(first_bytes), 120)
    early_rss = peak_rss_kib(run.pid)
    wait_for("the replay to read 32 MiB", read_past(later_bytes), 300)
    if run.poll() is not None:
        fail(f"the replay ended ({run.returncode}): {run.stderr.read()!r}")
    late_rss = peak_rss_kib(run.pid)
    # AddressSanitizer's allocator keeps freed blocks and its own records: a looser bound.
    allowed_growth_kib = 16 * 1024 if built_with_asan() else 2 * 1024
    if late_rss > early_rss + allowed_growth_kib:
        fail(f"peak RSS {late_rss} KiB after 32 MiB of keys, {early_rss} KiB after 1 MiB")
finally:
    processes.stop(run, 0)
    processes.stop(yes, 0)
print(f"endless_script: ok (peak RSS {early_rss} KiB after 1 MiB, {late_rss} KiB after 32 MiB)")
