"""Processes that a test driver starts (X servers, window managers, tmux servers, the game),
ended on every path: a failed check, an exception in a constructor, the driver's own end by
SIGTERM, SIGHUP or SIGINT (CTest's timeout, Ctrl+C), and even SIGKILL.

- start() is subprocess.Popen whose child the kernel kills when the driver dies
  (PR_SET_PDEATHSIG), and which the driver ends itself at exit if it is still running.
- run() is subprocess.run through start().
- fork_child() is the same for a pty.fork() child: call it first thing in the child.
- Importing this module turns SIGTERM, SIGHUP and SIGINT into SystemExit in the driver, so that
  its finally blocks and exit handlers run.
"""
import atexit
import ctypes
import os
import signal
import subprocess

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)
_started = []  # by start()
_forked = []  # by watch_pid()


def die_with(parent_pid):
    """In a freshly forked child: be killed when the driver goes. If the driver is already gone
    (it died between the fork and here), go at once."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    if os.getppid() != parent_pid:
        os._exit(1)


def start(command, **kwargs):
    """subprocess.Popen(command, **kwargs) for a process that must not outlive the driver."""
    parent = os.getpid()
    more = kwargs.pop("preexec_fn", None)

    def prepare():
        die_with(parent)
        if more:
            more()

    process = subprocess.Popen(command, preexec_fn=prepare, **kwargs)
    _started.append(process)
    return process


def run(command, input=None, timeout=None, capture_output=False, **kwargs):
    """subprocess.run for a child started by start(): ended on every path too."""
    if capture_output:
        kwargs.update(stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if input is not None:
        kwargs["stdin"] = subprocess.PIPE
    process = start(command, **kwargs)
    try:
        out, err = process.communicate(input, timeout)
    except BaseException:
        stop(process, 0)
        raise
    return subprocess.CompletedProcess(process.args, process.returncode, out, err)


def stop(process, grace_seconds=5):
    """Ends the process (SIGTERM, then SIGKILL after the grace; SIGKILL at once without one)
    and reaps it."""
    if process.poll() is None and grace_seconds == 0:
        process.kill()
        process.wait()
    elif process.poll() is None:
        process.terminate()
        try:
            process.wait(grace_seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def fork_child(parent_pid):
    """The first call in a pty.fork() child of the driver whose pid is `parent_pid`."""
    die_with(parent_pid)


def watch_pid(pid):
    """Ends a child that was not started by start() (a pty.fork() child) at the driver's exit."""
    _forked.append(pid)



def _stop_all():
    for process in reversed(_started):
        try:
            stop(process)
        except OSError:
            pass
    for pid in _forked:
        try:
            # Not reaped yet, so the pid is still this child's and no one else's.
            if os.waitpid(pid, os.WNOHANG) == (0, 0):
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
        except ChildProcessError:
            pass  # already reaped by the driver


def _exit_on_signal(signum, _frame):
    raise SystemExit(128 + signum)


atexit.register(_stop_all)
for _signal in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
    signal.signal(_signal, _exit_on_signal)


def read_proc(pid, name):
    try:
        with open(f"/proc/{pid}/{name}") as file:
            return file.read()
    except OSError:
        return ""


def waiting_for_input(pid):
    """The process sleeps in poll() after reading all it was given: its wait channel says so,
    or (where that is hidden) its current system call is poll or ppoll (x86-64 numbers)."""
    stat = read_proc(pid, "stat")
    if not stat or stat.rsplit(")", 1)[1].split()[0] != "S":
        return False
    syscall = read_proc(pid, "syscall").split()
    return "poll" in read_proc(pid, "wchan") or (syscall[:1] in (["7"], ["271"]))
