#!/usr/bin/env python3
"""The replay tool's screens for a set of key scripts that visits every screen: the text grid,
the colours and the picture must stay exactly what they were when the expected files in
screens/ were written. Usage: replay_screens.py QUORBEL_REPLAY [--update]"""
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "support"))
from png_reader import read_png  # noqa: E402

# name: the replay tool's arguments after its report options.
CASES = {
    "title": [],
    "selection_paging": ["1", "Right", "Right", "Right", "Right", "Right", "Left"],
    "play_presses": ["1", "Right", "Right", "Enter", "Right", "Enter", "Down", "Enter", "Left",
                     "Up", "Enter", "Down", "Down", "Down", "Down", "Down", "Enter"],
    "restart_normal": ["1", "Right", "Right", "Enter", "Enter", "Right", "Enter", "Esc", "Down"],
    "long_count_restart": ["--keys", os.path.join(here, "screens", "long_count.keys")],
    "editor_drawing": ["3", "Enter", "Right", "Enter", "Down", "Down", "Enter", "Left", "Up",
                       "Right", "Right", "Right", "Right", "Right", "Enter"],
    "editor_play_restart": ["3", "Enter", "Right", "Down", "Enter", "Esc", "Enter", "Right",
                            "Enter", "Esc", "Down", "Right"],
    "random_fixed_clock": ["--clock", "12:34:56.78", "2", "Right", "Enter", "Down", "Enter",
                           "Esc"],
    "clicks": ["click:170,180", "click:204,280", "click:250,280", "click:252,280",
               "click:205,280", "click:25,25", "click:5,5", "click:45,45", "click:22,33",
               "click:30,150", "click:15,25", "click:300,300"],
    "editor_clicks": ["click:170,215", "click:5,45", "click:45,5", "click:45,5",
                      "click:250,150", "click:25,25"],
    "quit_in_play": ["1", "Enter", "Right", "Enter", "q"],
}


def report(replay, args, png):
    run = subprocess.run([replay, "--text", "--colors", "--png", png] + args,
                         capture_output=True, timeout=60)
    assert run.returncode == 0, f"{args}: status {run.returncode}: {run.stderr.decode()}"
    return run.stdout


def main():
    replay, update = sys.argv[1], "--update" in sys.argv[2:]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, args in CASES.items():
            text_file = os.path.join(here, "screens", name + ".txt")
            png_file = os.path.join(here, "screens", name + ".png")
            png = os.path.join(work, name + ".png")
            text = report(replay, args, png)
            if update:
                open(text_file, "wb").write(text)
                os.replace(png, png_file)
                continue
            if text != open(text_file, "rb").read():
                failures.append(f"{name}: text or colours differ from {text_file}")
            if read_png(png) != read_png(png_file):
                failures.append(f"{name}: picture differs from {png_file}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
