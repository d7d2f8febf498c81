"""What every area's bench shares: the rows it prints, the build it measures, processor time,
peak memory, the environment without a display, a virtual X server and a window manager.

An area's script prints its figures on standard output as tab-separated lines
"ROW<TAB>figure<TAB>measured<TAB>reference", or "SKIP<TAB>reason" when it cannot measure;
everything else it says goes to standard error. bench/report.py gathers the rows into one
table."""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
import processes  # noqa: E402  (what a bench starts ends with it, on every path, as in the tests)
from waiting import wait_for  # noqa: E402, F401  (as the tests wait: for what they observe)
import xvfb as virtual_x  # noqa: E402


def row(figure, measured, reference=""):
    print(f"ROW\t{figure}\t{measured}\t{reference}", flush=True)


def skip(reason):
    print(f"SKIP\t{reason}", flush=True)


def log(message):
    print(message, file=sys.stderr, flush=True)


def bar(value, limit, text):
    """Whether a figure that should stay at or under `limit` does, as the report says it."""
    return f"meets the bar of {text}" if value <= limit else f"OVER the bar of {text}"


def program(argv):
    """The program to measure, from the command line (default: the release build's); the
    helpers are beside it in the same build: quorbel-replay, and bench/CMakeLists.txt's
    targets in bench/."""
    return os.path.abspath(argv[0] if argv else os.path.join(ROOT, "build", "release", "quorbel"))


def helper(quorbel, name):
    return os.path.join(os.path.dirname(quorbel), name)


def busy_poll_shim(quorbel):
    """bench/busy_poll_shim.cpp as built beside the program: preloaded, the program's own waits
    become checks, so that it never sleeps (the busy-polling reference)."""
    return helper(quorbel, os.path.join("bench", "libbusy_poll_shim.so"))


def missing(paths=(), tools=()):
    """What is not there, for a SKIP line: built files by path, tools by name on PATH."""
    gone = [os.path.relpath(path, ROOT) if path.startswith(ROOT + os.sep) else path
            for path in paths if not os.path.exists(path)]
    gone += [tool for tool in tools if not shutil.which(tool)]
    return ", ".join(gone)


def headless_env(**extra):
    """This process's environment with no display, so that the program runs headless."""
    env = dict(os.environ, **extra)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def cpu_seconds(pid):
    """Processor time of every thread of a running process, from the scheduler's nanosecond
    counts (finer than the clock ticks of /proc/PID/stat)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as file:
                total += int(file.read().split()[0])
        except FileNotFoundError:  # the thread ended meanwhile
            pass
    return total / 1e9


def peak_rss_mib(pid):
    """Peak resident memory of a running process."""
    with open(f"/proc/{pid}/status") as file:
        for line in file:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def peak_rss_of_run_mib(command, stdin=None, env=None):
    """Peak resident memory of a whole run through GNU time: the rusage of a child of this
    large Python process would count the memory it shared with it before exec."""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command, stdin=stdin,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       env=env if env is not None else headless_env())
        return int(report.read().split()[-1]) / 1024


def headless_rss_mib(quorbel):
    """Peak resident memory of the program headless, into play and out of it on three piped
    keys: the floor under every presenter's."""
    with tempfile.TemporaryFile() as feed:
        feed.write(b"1\r\x1b")
        feed.seek(0)
        return peak_rss_of_run_mib([quorbel], stdin=feed)


@contextlib.contextmanager
def xvfb(screen="1920x1080"):
    """A virtual X server for the duration; yields the environment that reaches it, with none
    of SDL's variables set: the program as users get it."""
    server, display = virtual_x.start(screen)
    try:
        yield virtual_x.environment(display)
    finally:
        processes.stop(server)


@contextlib.contextmanager
def window_manager(env):
    """The small evilwm on the X server of `env` for the duration (fullscreen is a window
    manager's job); "fixed" is the font every X server has built in."""
    manager = processes.start(["evilwm", "-fn", "fixed"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)

    def managing():
        if manager.poll() is not None:
            raise RuntimeError(f"evilwm ended with status {manager.returncode}")
        return "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                             env=env, capture_output=True, text=True).stdout
    try:
        wait_for("evilwm", managing)
        yield
    finally:
        processes.stop(manager)
