"""Measures the headless figures, collects the presenters' own figures from bench/<area>/run,
and prints one table. A presenter's script prints rows as tab-separated lines
"ROW<TAB>figure<TAB>measured<TAB>reference" and may say "SKIP<TAB>reason" instead."""
import os
import platform
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

root, build = sys.argv[1], sys.argv[2]
busy_shim = os.path.join(build, "bench", "libbusy_poll_shim.so")  # bench/CMakeLists.txt
sys.path.insert(0, os.path.join(root, "bench"))
import pty_timing  # noqa: E402
replay = os.path.join(build, "quorbel-replay")
quorbel = os.path.join(build, "quorbel")
rows = []  # (figure, measured, reference)
headless_rss_kib = 0  # peak RSS of a short headless run, the reference for the presenters
started = time.monotonic()


def log(message):
    print(message, file=sys.stderr, flush=True)


def headless_env():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def timed_run(command, stdin=None, cpu=None):
    """Wall time and output of one child; it must end with status 0. The child's processor
    time (user and system) is appended to `cpu` if given."""
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    begin = time.perf_counter()
    result = subprocess.run(command, stdin=stdin, capture_output=True, env=headless_env())
    elapsed = time.perf_counter() - begin
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if cpu is not None:
        cpu.append(after.ru_utime - used.ru_utime + after.ru_stime - used.ru_stime)
    if result.returncode != 0:
        raise RuntimeError(f"{command[0]} failed: {result.stderr.decode(errors='replace')}")
    return elapsed, result.stdout


def peak_rss_kib(command, stdin=None):
    """Peak resident memory through GNU time: a child of this large Python process would
    count the memory it shared with it before exec."""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command, stdin=stdin,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       env=headless_env())
        return int(report.read().split()[-1])


def number(value):
    return f"{value:,.0f}".replace(",", " ")


def headless_replay():
    """Keys per second through quorbel-replay for 1 000 000 keys, against merely decoding them."""
    generator = random.Random(1)
    tokens = ["1", "Enter"] + [generator.choice(
        ["Up", "Down", "Left", "Right", "Enter", "Enter", "Esc", "x"]) for _ in range(999_998)]
    with tempfile.NamedTemporaryFile("w", suffix=".keys", delete=False) as script:
        script.write(" ".join(tokens))
    try:
        decode, full, full_cpu = [], [], []
        for _ in range(3):
            seconds, out = timed_run([replay, "--decode-only", "--keys", script.name])
            if out.split()[0] != b"1000000":
                raise RuntimeError(f"decode-only read {out!r}")
            decode.append(seconds)
            full.append(timed_run([replay, "--keys", script.name], cpu=full_cpu)[0])
        rss = peak_rss_kib([replay, "--keys", script.name])
        decode_rss = peak_rss_kib([replay, "--decode-only", "--keys", script.name])
    finally:
        os.unlink(script.name)
    keys = len(tokens)
    run_rate, decode_rate = keys / statistics.median(full), keys / statistics.median(decode)
    cpu_rate = keys / statistics.median(full_cpu)
    bar = "meets" if run_rate >= 200_000 else "BELOW"
    rows.append(("Headless replay, 1 000 000 keys (keys/s, median of 3)",
                 f"{number(run_rate)} ({bar} the bar of 200 000); "
                 f"per processor second {number(cpu_rate)}",
                 f"reading and decoding alone: {number(decode_rate)}"))
    rows.append(("Headless replay, peak RSS", f"{rss / 1024:.1f} MiB",
                 f"decoding alone: {decode_rss / 1024:.1f} MiB"))


def headless_pipe():
    """The real program fed 100 000 bytes through a pipe, against cat passing them on."""
    generator = random.Random(7)
    keys = bytes(b for b in range(256) if b not in b"Qq")
    data = b"1\r" + bytes(generator.choice(keys) for _ in range(100_000))
    with tempfile.TemporaryFile() as feed:
        feed.write(data)
        feed.seek(0)
        seconds = timed_run(["sh", "-c", f"cat | {quorbel}"], stdin=feed)[0]
        feed.seek(0)
        rss = peak_rss_kib([quorbel], stdin=feed)
    with tempfile.TemporaryFile() as feed:
        feed.write(b"1\r\x1b")
        feed.seek(0)
        short_rss = peak_rss_kib([quorbel], stdin=feed)
    global headless_rss_kib
    headless_rss_kib = short_rss
    rows.append(("Headless program, 100 000 keys through a pipe",
                 f"{seconds:.2f} s, peak RSS {rss / 1024:.1f} MiB",
                 f"three keys: peak RSS {short_rss / 1024:.1f} MiB"))


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def headless_idle(seconds=3.0):
    """The headless program waiting in play for its next piped key, against the same program
    with every wait turned into an immediate check (the busy-polling reference)."""
    def idle(extra):
        env = dict(headless_env(), **extra)
        game = subprocess.Popen([quorbel], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                env=env)
        game.stdin.write(b"1\r")
        game.stdin.flush()
        time.sleep(0.3)
        before, started = cpu_seconds(game.pid), time.monotonic()
        time.sleep(seconds)
        percent = 100 * (cpu_seconds(game.pid) - before) / (time.monotonic() - started)
        game.kill()
        game.wait()
        return percent
    rows.append(("Headless program, idle CPU in play", f"{idle({}):.1f} % of a core",
                 f"busy-polling: {idle({'LD_PRELOAD': busy_shim}):.1f} %"))


def start_to_exit_ms():
    """The bare cost of starting the program: headless with no input, it ends at once."""
    times = []
    for _ in range(5):
        begin = time.perf_counter()
        subprocess.run([quorbel], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       env=headless_env(), check=True)
        times.append(time.perf_counter() - begin)
    return 1000 * statistics.median(times)


def terminal():
    """The terminal presenter on a pseudo-terminal: timing and idle CPU measured here, bytes
    per key and peak RSS by the terminal's own bench/terminal/terminal_bench.py."""
    truecolor = {"COLORTERM": "truecolor"}
    timing = pty_timing.first_frame_and_latency(quorbel, truecolor)
    if timing is None:
        rows.append(("Terminal presenter", "skipped: this build draws nothing on a terminal", ""))
        return
    first, first_bytes, median, largest = timing
    rows.append(("Terminal, start to first frame (median of 3)", f"{first * 1000:.1f} ms",
                 f"start and end headless: {start_to_exit_ms():.1f} ms"))
    rows.append(("Terminal, key to present in play (median / max of 50)",
                 f"{median * 1000:.2f} / {largest * 1000:.2f} ms",
                 f"a byte echoed through the pty: {pty_timing.echo_latency() * 1000:.2f} ms"))
    idle = pty_timing.idle_cpu_percent(quorbel, truecolor)
    busy = pty_timing.idle_cpu_percent(quorbel, dict(truecolor, LD_PRELOAD=busy_shim))
    rows.append(("Terminal, idle CPU in play", f"{idle:.1f} % of a core",
                 f"busy-polling: {busy:.1f} %"))
    script = os.path.join(root, "bench", "terminal", "terminal_bench.py")
    if not os.path.exists(script):
        rows.append(("Terminal, bytes per key and peak RSS",
                     "skipped: no bench/terminal/terminal_bench.py", ""))
        return
    log("Running bench/terminal/terminal_bench.py...")
    result = subprocess.run([sys.executable, script, quorbel], capture_output=True, text=True,
                            timeout=150)
    sys.stderr.write(result.stdout + result.stderr)
    figures = {}
    for line in result.stdout.splitlines():  # "24-bit  bytes/key 163.93  max bytes/key 299.00"
        name, _, rest = line.partition(" ")
        parts = [p for p in rest.strip().split("  ") if p]
        values = {}
        for part in parts:
            key, _, value = part.rpartition(" ")
            try:
                values[key.strip()] = float(value)
            except ValueError:
                pass
        if values:
            figures[name] = values
    try:
        full, ansi = figures["24-bit"], figures["16-colour"]
        rows.append(("Terminal, bytes per key in play (24-bit / 16 colours)",
                     f"{full['bytes/key']:.0f} / {ansi['bytes/key']:.0f} "
                     f"(max {full['max bytes/key']:.0f} / {ansi['max bytes/key']:.0f})",
                     f"the first, whole frame: {first_bytes} bytes"))
        rows.append(("Terminal, peak RSS",
                     f"{max(full['peak RSS MB'], ansi['peak RSS MB']):.1f} MiB",
                     f"headless: {headless_rss_kib / 1024:.1f} MiB"))
    except KeyError:
        rows.append(("Terminal, bytes per key and peak RSS",
                     "skipped: terminal_bench.py gave no figures (see the log)", ""))


# The whole report stays under five minutes, building included.
BUDGET_SECONDS = 285 - int(os.environ.get("QUORBEL_BENCH_BUILD_SECONDS", "0"))


def run_bench(command, what, timeout=200, cwd=None):
    """Runs a presenter's own bench; its whole output goes to the log. None on failure."""
    timeout = min(timeout, BUDGET_SECONDS - (time.monotonic() - started))
    if timeout < 20:
        return None, f"no time left of the {BUDGET_SECONDS} s budget"
    log(f"Running {what}...")
    try:
        result = subprocess.run(command, capture_output=True, text=True, timeout=timeout,
                                cwd=cwd)
    except subprocess.TimeoutExpired:
        return None, f"{what} timed out after {timeout:.0f} s"
    sys.stderr.write(result.stdout + result.stderr)
    if result.returncode != 0:
        last = (result.stderr.strip() or result.stdout.strip() or "no output").splitlines()[-1]
        return None, f"{what} failed: {last}"
    return result.stdout, None


def window():
    """bench/window/window_bench.py: the window under Xvfb beside the same program with the
    busy-polling shim, and a bare SDL2 window's first frame."""
    script = os.path.join(root, "bench", "window", "window_bench.py")
    if not os.path.exists(script):
        rows.append(("Window presenter", "skipped: no bench/window/window_bench.py", ""))
        return
    missing = [tool for tool in ("Xvfb", "xdotool") if not shutil.which(tool)]
    if missing:
        rows.append(("Window presenter", f"skipped: {', '.join(missing)} not installed", ""))
        return
    out, problem = run_bench([sys.executable, script, "--runs", "15"],
                             "bench/window/window_bench.py")
    if out is None:
        rows.append(("Window presenter", f"skipped: {problem}", ""))
        return
    # Rows of fixed columns: name (24), sleeping build (12), busy-polling build (14), ...;
    # the bare SDL2 windows' first frames ("bare window, clear", "bare window, texture") and
    # peak RSS ("bare window RSS") have one value.
    figures, bare, bare_rss = {}, {}, None
    for line in out.splitlines():
        try:
            if line.startswith("first frame ms"):
                figures["first frame ms"] = (float(line[24:36]), None)
            elif line.startswith("bare window RSS"):
                bare_rss = float(line[24:36])
            elif line.startswith("bare"):
                bare[line[:24].strip().replace("bare window, ", "")] = float(line[24:36])
            elif len(line) >= 50:
                figures[line[:24].strip()] = (float(line[24:36]), float(line[36:50]))
        except ValueError:
            pass
    try:
        idle, latency_median = figures["idle CPU %"], figures["latency median ms"]
        latency_p99, first = figures["latency p99 ms"], figures["first frame ms"]
        rss = figures["peak RSS MB"]
    except KeyError:
        rows.append(("Window presenter", "skipped: window_bench.py gave no figures (see log)",
                     ""))
        return
    rows.append(("Window, idle CPU in play", f"{idle[0]:.1f} % of a core",
                 f"busy-polling: {idle[1]:.1f} %"))
    rows.append(("Window, key to present (median / p99 of 200)",
                 f"{latency_median[0]:.2f} / {latency_p99[0]:.2f} ms",
                 f"busy-polling: {latency_median[1]:.2f} / {latency_p99[1]:.2f} ms"))
    bare_text = ", ".join(f"{value:.1f} ms ({name})" for name, value in bare.items())
    rows.append(("Window, start to first frame (median of 15)", f"{first[0]:.1f} ms",
                 f"bare SDL2 window: {bare_text}"))
    rows.append(("Window, peak RSS", f"{rss[0]:.1f} MiB",
                 f"busy-polling: {rss[1]:.1f} MiB"
                 + (f"; bare SDL2 window: {bare_rss:.1f} MiB" if bare_rss is not None else "")))


def console_tables(text):
    """node's console.table output -> {title: [row dicts]}, a title being the line before."""
    tables, title, header = {}, "", None
    for line in text.splitlines():
        if "│" not in line:
            if not line.startswith(("┌", "├", "└")):
                title, header = line.strip(), None
            continue
        cells = [cell.strip().strip("'") for cell in line.strip().strip("│").split("│")]
        if header is None:
            header = cells
            tables[title] = []
        else:
            tables[title].append(dict(zip(header, cells)))
    return tables


def web():
    """bench/web/run.sh: the page built as shipped, measured in Debian's Chromium."""
    script = os.path.join(root, "bench", "web", "run.sh")
    if not os.path.exists(script):
        rows.append(("Web presenter", "skipped: no bench/web/run.sh", ""))
        return
    missing = [tool for tool in ("emcmake", "node", "chromium") if not shutil.which(tool)]
    if missing:
        rows.append(("Web presenter", f"skipped: {', '.join(missing)} not installed", ""))
        return
    out, problem = run_bench(["bash", script], "bench/web/run.sh", timeout=240)
    if out is None:
        rows.append(("Web presenter", f"skipped: {problem}", ""))
        return
    tables = console_tables(out)
    try:
        sizes = {row["name"]: row for row in next(t for k, t in tables.items()
                                                  if k.startswith("Sizes"))}
        idle = next(t for k, t in tables.items() if k.startswith("Idle CPU"))[0]
        latency = next(t for k, t in tables.items() if k.startswith("Key to present"))[0]
        together = sizes["together"]
        rows.append(("Web, download size (wasm + js, gzip -9)",
                     f"{int(together['gzip']) / 1024:.1f} KiB",
                     f"uncompressed: {int(together['raw']) / 1024:.1f} KiB "
                     f"(wasm {int(sizes['quorbel.wasm']['raw']) / 1024:.1f}, "
                     f"js {int(sizes['quorbel.js']['raw']) / 1024:.1f})"))
        rows.append(("Web, idle CPU in play (page main thread)",
                     f"{float(idle['mainThreadPercent']):.1f} % of a core",
                     f"whole renderer: {float(idle['rendererProcessPercent']):.1f} % "
                     "(bench/web has no busy-polling page)"))
        rows.append((f"Web, key to present (median / p90 of {latency['keys']})",
                     f"{float(latency['medianMs']):.2f} / {float(latency['p90Ms']):.2f} ms",
                     f"largest: {float(latency['maxMs']):.2f} ms"))
    except (StopIteration, KeyError, ValueError):
        rows.append(("Web presenter", "skipped: bench/web gave no figures (see log)", ""))


def presenter(area):
    script = os.path.join(root, "bench", area, "run")
    if not os.access(script, os.X_OK):
        rows.append((f"{area.capitalize()} presenter", f"skipped: no bench/{area}/run", ""))
        return
    log(f"Running bench/{area}/run...")
    try:
        result = subprocess.run([script, build], capture_output=True, text=True, timeout=150)
    except subprocess.TimeoutExpired:
        rows.append((f"{area.capitalize()} presenter", "skipped: its bench timed out", ""))
        return
    sys.stderr.write(result.stderr)
    found = False
    for line in result.stdout.splitlines():
        fields = line.split("\t")
        if fields[0] == "ROW" and len(fields) >= 3:
            rows.append((fields[1], fields[2], fields[3] if len(fields) > 3 else ""))
            found = True
        elif fields[0] == "SKIP":
            rows.append((f"{area.capitalize()} presenter",
                         f"skipped: {fields[1] if len(fields) > 1 else 'no reason given'}", ""))
            found = True
    if not found:
        reason = (result.stderr.strip().splitlines() or [f"status {result.returncode}"])[-1]
        rows.append((f"{area.capitalize()} presenter", f"skipped: {reason}", ""))


def machine():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} CPUs, Linux {platform.release()}"


log("Measuring headless replay...")
headless_replay()
headless_pipe()
headless_idle()
# A presenter's bench/<area>/run in the ROW format comes first; else its own script as it is.
for area, own in (("window", window), ("terminal", terminal), ("web", web)):
    if os.access(os.path.join(root, "bench", area, "run"), os.X_OK):
        presenter(area)
    else:
        log(f"Measuring the {area}...")
        own()

widths = [max(len(row[i]) for row in rows + [("Figure", "Measured", "Reference")])
          for i in range(3)]


def line(cells):
    return "| " + " | ".join(c.ljust(w) for c, w in zip(cells, widths)) + " |"


print(f"Benchmark report, {time.strftime('%Y-%m-%d %H:%M')}, release build")
print(f"Machine: {machine()}")
print()
print(line(("Figure", "Measured", "Reference")))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for row in rows:
    print(line(row))
print()
build_seconds = int(os.environ.get("QUORBEL_BENCH_BUILD_SECONDS", "0"))
print(f"Built in {build_seconds} s, measured in {time.monotonic() - started:.0f} s.", flush=True)
