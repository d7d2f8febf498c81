"""SIGTSTP from outside followed at once by SIGCONT, many times: the game on a terminal (a
pseudo-terminal whose session leader only waits, so that the game's process group can stop) is
never left stopped, and plays on. Now and then the stop's handler runs before the continue
comes and the game's main loop acts on the stop after it: that stop must not be made."""
import os
import pty
import signal
import struct
import sys
import termios
import fcntl
import threading
import time

from stress_lib import Failure, fail, processes, read_proc, wait_for, waiting_for_input

quorbel = sys.argv[1]
ROUNDS = 400


def state(pid):
    stat = read_proc(pid, "stat")
    return stat.rsplit(")", 1)[1].split()[0] if stat else ""


driver = os.getpid()
leader, fd = pty.fork()
if leader == 0:
    processes.fork_child(driver)
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 640, 480))
    game = os.fork()
    if game == 0:
        processes.die_with(os.getppid())
        os.setpgid(0, 0)
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        os.tcsetpgrp(0, os.getpid())  # the game's group in the foreground
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        env = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color"}
        env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
        os.execve(quorbel, [quorbel], env)
    _, status = os.waitpid(game, 0)
    os._exit(os.waitstatus_to_exitcode(status) & 0xFF)
processes.watch_pid(leader)

output = bytearray()
lock = threading.Lock()


def read_output():
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return
        if not chunk:
            return
        with lock:
            output.extend(chunk)


threading.Thread(target=read_output, daemon=True).start()
wait_for("the game to start", lambda: read_proc(leader, f"task/{leader}/children").split(), 20)
game = int(read_proc(leader, f"task/{leader}/children").split()[0])
wait_for("the title", lambda: b"Korvane" in output, 20)
os.write(fd, b"1\r")
wait_for("play", lambda: b"Moves" in output, 20)
for round_ in range(ROUNDS):
    try:
        wait_for(f"the game to wait (round {round_})", lambda: waiting_for_input(game), 10)
    except Failure:
        print(f"the game's state: {state(game)!r}", file=sys.stderr)
        raise
    os.kill(game, signal.SIGTSTP)
    # The continue follows after a gap of 0 to 95 microseconds, so that some rounds hit the
    # moment between the stop's handler and the main loop acting on it.
    gap_end = time.perf_counter() + (round_ % 20) * 5e-6
    while time.perf_counter() < gap_end:
        pass
    os.kill(game, signal.SIGCONT)
    with lock:
        before = len(output)
    os.write(fd, b"\x1b[C" if round_ % 2 == 0 else b"\x1b[D")  # the frame moves: output
    try:
        wait_for(f"the game to play on (round {round_})", lambda: len(output) > before, 10)
    except Failure:
        print(f"the game's state: {state(game)!r}", file=sys.stderr)
        raise
os.write(fd, b"q")
_, status = os.waitpid(leader, 0)
if os.waitstatus_to_exitcode(status) != 0:
    fail(f"the game ended with status {os.waitstatus_to_exitcode(status)}")
print(f"stop and continue: {ROUNDS} rounds, never left stopped")
