"""SIGTERM and SIGHUP on every screen: the headless program, waiting for its next key, ends at
once and by that signal; it leaves nothing to restore."""
import signal
import subprocess
import sys
import time

from stress_lib import processes, expect_eq, fail, headless_env, pipe_bytes_left, wait_for
from stress_lib import waiting_for_input

quorbel = sys.argv[1]
screens = {
    "title": b"x",
    "selection": b"1",
    "random play": b"2\r",
    "editor": b"3\r",
    "normal play": b"1\r\r\x1b",
    "custom play": b"3\r\x1b\r",
}
for signum in (signal.SIGTERM, signal.SIGHUP):
    for name, keys in screens.items():
        what = f"{signal.Signals(signum).name} on the {name} screen"
        game = processes.start([quorbel], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, env=headless_env())
        game.stdin.write(keys)
        game.stdin.flush()
        # Every key taken and acted on: the game sleeps waiting for the next one.
        wait_for(f"the game to wait ({what})", lambda: pipe_bytes_left(game.stdin.fileno()) == 0
                 and waiting_for_input(game.pid), 30)
        if game.poll() is not None:
            fail(f"the game ended before the signal ({what})")
        sent = time.monotonic()
        game.send_signal(signum)
        try:
            status = game.wait(timeout=5)
        except subprocess.TimeoutExpired:
            game.kill()
            fail(f"still running 5 s after {what}")
        expect_eq(status, -signum, f"end of the run, {what}")
        game.stdin.close()
        expect_eq(game.stderr.read(), b"", f"error output, {what}")
        print(f"{what}: ended after {1000 * (time.monotonic() - sent):.1f} ms")
print("signals: ok")
