"""Runs every area's bench and prints their rows as one table.

    bench/report.py ROOT BUILD_DIR    (bench/run builds BUILD_DIR first)

Each area's script prints ROW and SKIP lines (bench/common.py); the rest of what it says goes
to standard error. A script that fails, is cut off by the time budget or prints no row shows
as a skipped row with the reason."""
import os
import platform
import subprocess
import sys
import time

root, build = sys.argv[1], sys.argv[2]
quorbel = os.path.join(build, "quorbel")
started = time.monotonic()
# The whole report stays under five minutes, building included.
BUDGET_SECONDS = 285 - int(os.environ.get("QUORBEL_BENCH_BUILD_SECONDS", "0"))
python = sys.executable
AREAS = [  # name, command, its longest run in seconds
    ("Headless", [python, "bench/headless/headless_bench.py", quorbel], 120),
    ("Fuzzing", [python, "bench/fuzz/fuzz_bench.py"], 150),
    ("Window", [python, "bench/window/window_bench.py", quorbel, "--runs", "15"], 200),
    ("Terminal", [python, "bench/terminal/terminal_bench.py", quorbel], 150),
    ("Web", ["bash", "bench/web/run.sh"], 240),
    ("Recording", [python, "bench/record/record_bench.py", quorbel], 60),
    ("Package", [python, "bench/package/package_bench.py"], 150),
    # Last, so that it is the one left out should the budget run short.
    ("Windows", [python, "bench/windows/windows_bench.py",
                 os.path.join(root, "build", "windows", "quorbel.exe"), quorbel,
                 os.path.join(build, "bench", "present_probe"),
                 os.path.join(root, "build", "windows", "bench", "bare_win32_window.exe"),
                 "--runs", "3"], 60),
]


def log(message):
    print(message, file=sys.stderr, flush=True)


def run_area(name, command, timeout):
    """The rows of one area's bench, with a skipped row for what went wrong."""
    what = command[1] if command[0] in (python, "bash") else command[0]
    timeout = min(timeout, BUDGET_SECONDS - (time.monotonic() - started))
    if timeout < 20:
        return [(f"{name} presenter", f"skipped: no time left of the {BUDGET_SECONDS} s budget",
                 "")]
    log(f"Running {what}...")
    try:
        result = subprocess.run(command, capture_output=True, text=True, timeout=timeout,
                                cwd=root)
    except subprocess.TimeoutExpired as expired:
        out = expired.stdout.decode(errors="replace") if expired.stdout else ""
        sys.stderr.write(expired.stderr.decode(errors="replace") if expired.stderr else "")
        problem = f"{what} timed out after {timeout:.0f} s"
    else:
        out = result.stdout
        sys.stderr.write(result.stderr)
        last = (result.stderr.strip() or "no output").splitlines()[-1]
        problem = f"{what} failed: {last}" if result.returncode != 0 else None
    rows = []
    for line in out.splitlines():
        fields = line.split("\t")
        if fields[0] == "ROW" and len(fields) >= 3:
            rows.append((fields[1], fields[2], fields[3] if len(fields) > 3 else ""))
        elif fields[0] == "SKIP":
            reason = fields[1] if len(fields) > 1 else "no reason given"
            rows.append((f"{name} presenter", f"skipped: {reason}", ""))
        else:
            log(line)
    if problem is None and not rows:
        problem = f"{what} gave no figures"
    if problem is not None:
        rows.append((f"{name} presenter", f"skipped: {problem}", ""))
    return rows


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


rows = [row for area in AREAS for row in run_area(*area)]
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
