"""Standard output closed or a broken pipe. The game writes nothing to standard output when it
runs headless, so neither may change the run: it plays its keys and ends with status 0.
quorbel-replay writes its report there: it says so when it cannot, and a reader that went
away ends it by SIGPIPE, quietly, as it ends any filter."""
import os
import signal
import subprocess
import sys

from stress_lib import processes, expect_eq, headless_env

quorbel, replay = sys.argv[1], sys.argv[2]
keys = b"1\x00M\r\r\x1b\rq"


def run(stdout, no_input=False, close=(), command=None):
    """One run; the descriptors in `close` are closed in the child before it starts."""
    def close_fds():
        for fd in close:
            os.close(fd)
    feed = {"stdin": subprocess.DEVNULL} if no_input else {"input": keys}
    return processes.run(command or [quorbel], stdout=stdout, stderr=subprocess.PIPE, timeout=60,
                          env=headless_env(), preexec_fn=close_fds, **feed)


expect_eq(run(subprocess.DEVNULL, close=[1]).returncode, 0, "standard output closed")
expect_eq(run(subprocess.DEVNULL, close=[1, 2]).stderr, b"", "output and error closed")

# A pipe whose reader has gone: a write would raise SIGPIPE, and none is made.
reader, writer = os.pipe()
os.close(reader)
result = run(writer)
os.close(writer)
expect_eq(result.returncode, 0, "broken pipe on standard output")
expect_eq(result.stderr, b"", "error output with a broken pipe")

# Nothing at all on standard input either: the end of input ends the run at once.
result = run(subprocess.DEVNULL, no_input=True, close=[0, 1])
expect_eq(result.returncode, 0, "standard input and output closed")
# The replay tool's report: an error, not silence, when standard output is closed.
report = [replay, "--text", "1", "Enter"]
result = run(subprocess.DEVNULL, close=[1], command=report)
expect_eq(result.returncode, 2, "replay status, standard output closed")
expect_eq(result.stderr.decode().startswith("quorbel-replay: cannot write standard output:"),
          True, f"replay message {result.stderr!r}")
reader, writer = os.pipe()
os.close(reader)
result = run(writer, command=report)
os.close(writer)
expect_eq(result.returncode, -signal.SIGPIPE, "replay with a broken pipe")
expect_eq(result.stderr, b"", "replay error output with a broken pipe")
print("closed_output: ok")
