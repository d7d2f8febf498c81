#!/usr/bin/env python3
"""quorbel-replay --apng: for a table of key scripts, every frame of the animation is exactly
the screen that --png gives for the keys so far, shown --frame-ms for each key, a key that
changes nothing adding its time to the frame before; each frame after the first is only the
rectangle of what it changes. Usage: replay_apng.py QUORBEL_REPLAY"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from png_reader import read_apng, read_png  # noqa: E402

SOLVE = ["1", "Enter", "Enter", "Right", "Right", "Enter", "Down", "Right", "Right", "Enter",
         "Down", "Left", "Enter", "Down", "Left", "Left", "Enter", "Down", "Enter"]
# name: (the options before the keys, the keys)
CASES = {
    "no keys": ([], []),
    "puzzle 1 solved": ([], SOLVE),
    "the selection paged": ([], ["1", "Right", "Right", "Left", "Left", "Left"]),
    "the editor, then play": ([], ["3", "Enter", "Right", "Enter", "Down", "Enter", "Esc",
                                   "Enter", "Esc"]),
    "a random board at a fixed clock": (["--clock", "12:34:56.78"], ["2", "Right", "Enter"]),
    "a random board at a clock token": ([], ["2", "clock:07:15:00.00", "Down", "Enter"]),
    "clicks": ([], ["click:170,215", "click:5,45", "click:300,300", "click:45,5",
                    "click:250,150", "click:25,25"]),
    "keys that change nothing": ([], ["x", "x", "1", "Enter", "x", "q"]),
    "Q in play": ([], ["1", "Enter", "Right", "Enter", "q"]),
}
FRAME_MS = 120


def steps(keys):
    """The keys in steps: a clock token goes with the key before it, whose clock read it is."""
    grouped = []
    for key in keys:
        if key.startswith("clock:") and grouped:
            grouped[-1].append(key)
        else:
            grouped.append([key])
    return grouped


def main():
    replay = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, (options, keys) in CASES.items():
            animation = os.path.join(work, "run.png")
            subprocess.run([replay, "--apng", animation, "--frame-ms", str(FRAME_MS), *options,
                            *keys], check=True, timeout=60)
            # The screen before any key, then after each step, consecutive equal ones merged.
            wanted, done = [], []
            for step in [[]] + steps(keys):
                done += step
                still = os.path.join(work, "still.png")
                subprocess.run([replay, "--png", still, *options, *done], check=True,
                               timeout=60)
                rows = read_png(still)[2]
                if wanted and wanted[-1][1] == rows:
                    wanted[-1][0] += FRAME_MS
                else:
                    wanted.append([FRAME_MS, rows])
            width, height, plays, frames = read_apng(animation)
            problems = []
            if (width, height, plays) != (640, 480, 0):
                problems.append(f"{width}x{height}, plays {plays}")
            if len(frames) != len(wanted):
                problems.append(f"{len(frames)} frames, want {len(wanted)}")
            for number, ((ms, rows, area, changed), (want_ms, want_rows)) in enumerate(
                    zip(frames, wanted)):
                if rows != want_rows:
                    problems.append(f"frame {number} is not the screen of its keys")
                if ms != want_ms:
                    problems.append(f"frame {number} lasts {ms} ms, want {want_ms}")
                if number > 0 and area != (changed or area[:2] + (1, 1)):
                    problems.append(f"frame {number} is {area}, what it changes {changed}")
            if frames and frames[0][2] != (0, 0, 640, 480):
                problems.append(f"the first frame is {frames[0][2]}")
            failures += [f"{name}: {problem}" for problem in problems]
    for failure in failures:
        print(failure)
    print(f"{len(CASES) - len({f.split(':')[0] for f in failures})} passed, "
          f"{len({f.split(':')[0] for f in failures})} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
