"""Measures the headless figures, collects the presenters' own figures from bench/<area>/run,
and prints one table. A presenter's script prints rows as tab-separated lines
"ROW<TAB>figure<TAB>measured<TAB>reference" and may say "SKIP<TAB>reason" instead."""
import os
import platform
import random
import statistics
import subprocess
import sys
import tempfile
import time

root, build = sys.argv[1], sys.argv[2]
replay = os.path.join(build, "quorbel-replay")
quorbel = os.path.join(build, "quorbel")
rows = []  # (figure, measured, reference)
started = time.monotonic()


def log(message):
    print(message, file=sys.stderr, flush=True)


def headless_env():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def timed_run(command, stdin=None):
    """Wall time and output of one child; it must end with status 0."""
    begin = time.perf_counter()
    result = subprocess.run(command, stdin=stdin, capture_output=True, env=headless_env())
    elapsed = time.perf_counter() - begin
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
        decode, full = [], []
        for _ in range(3):
            seconds, out = timed_run([replay, "--decode-only", "--keys", script.name])
            if out.split()[0] != b"1000000":
                raise RuntimeError(f"decode-only read {out!r}")
            decode.append(seconds)
            full.append(timed_run([replay, "--keys", script.name])[0])
        rss = peak_rss_kib([replay, "--keys", script.name])
        decode_rss = peak_rss_kib([replay, "--decode-only", "--keys", script.name])
    finally:
        os.unlink(script.name)
    keys = len(tokens)
    run_rate, decode_rate = keys / statistics.median(full), keys / statistics.median(decode)
    bar = "meets" if run_rate >= 200_000 else "BELOW"
    rows.append(("Headless replay, 1 000 000 keys (keys/s, median of 3)",
                 f"{number(run_rate)} ({bar} the bar of 200 000)",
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
    rows.append(("Headless program, 100 000 keys through a pipe",
                 f"{seconds:.2f} s, peak RSS {rss / 1024:.1f} MiB",
                 f"three keys: peak RSS {short_rss / 1024:.1f} MiB"))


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
for area in ("window", "terminal", "web"):
    presenter(area)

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
print(f"Measured in {time.monotonic() - started:.0f} s.", flush=True)
