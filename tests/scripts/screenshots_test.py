#!/usr/bin/env python3
"""The screenshots in docs/screenshots/ are what scripts/make-screenshots makes from the code as
it stands: a fresh set, made into a folder of its own, has the same pictures, pixel for pixel,
and an animation the same frames for the same times (PNG files that encode the same pixels
differently are the same picture).

Usage: screenshots_test.py SOURCE_DIR PROGRAMS_DIR
       (PROGRAMS_DIR: the build whose quorbel and quorbel-replay draw the fresh set)
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import processes  # noqa: E402  (the script's Xvfb, xterm and Chromium end with this driver)
from png_reader import read_apng, read_png  # noqa: E402


def animated(path):
    with open(path, "rb") as file:
        return b"acTL" in file.read()


def differences(committed, fresh):
    """What differs between two pictures or two animations, in words; None when they are the
    same."""
    if animated(committed) or animated(fresh):
        if not (animated(committed) and animated(fresh)):
            return "one is an animation, the other not"
        _, _, plays, frames = read_apng(committed)
        _, _, fresh_plays, fresh_frames = read_apng(fresh)
        if (plays, len(frames)) != (fresh_plays, len(fresh_frames)):
            return (f"{len(frames)} frames played {plays} times, fresh {len(fresh_frames)} "
                    f"played {fresh_plays} times")
        for number, (frame, fresh_frame) in enumerate(zip(frames, fresh_frames)):
            if frame[:2] != fresh_frame[:2]:
                return f"frame {number} differs in its time or its pixels"
        return None
    width, height, rows = read_png(committed)
    fresh_width, fresh_height, fresh_rows = read_png(fresh)
    if (width, height) != (fresh_width, fresh_height):
        return f"{width}x{height}, fresh {fresh_width}x{fresh_height}"
    # Opaque pixels compare by colour alone, whether or not the file has an alpha channel.
    def colour(pixel):
        return tuple(pixel) if len(pixel) == 4 and pixel[3] != 255 else tuple(pixel[:3])
    changed = [(x, y) for y in range(height) for x in range(width)
               if colour(rows[y][x]) != colour(fresh_rows[y][x])]
    if not changed:
        return None
    xs, ys = [x for x, _ in changed], [y for _, y in changed]
    return (f"{len(changed)} pixels differ within x {min(xs)}..{max(xs)}, "
            f"y {min(ys)}..{max(ys)}")


def main():
    source = sys.argv[1]
    committed_dir = os.path.join(source, "docs", "screenshots")
    with tempfile.TemporaryDirectory() as fresh_dir:
        made = processes.run([os.path.join(source, "scripts", "make-screenshots"), fresh_dir],
                             env=dict(os.environ, QUORBEL_PROGRAMS=sys.argv[2]),
                             capture_output=True, text=True, timeout=900)
        if made.returncode != 0:
            print(f"FAIL: make-screenshots ended with {made.returncode}:\n{made.stderr}",
                  file=sys.stderr)
            return 1
        committed = sorted(name for name in os.listdir(committed_dir) if name.endswith(".png"))
        fresh = sorted(name for name in os.listdir(fresh_dir) if name.endswith(".png"))
        faults = [] if committed == fresh else [f"committed {committed}, made {fresh}"]
        for name in sorted(set(committed) & set(fresh)):
            found = differences(os.path.join(committed_dir, name), os.path.join(fresh_dir, name))
            if found:
                faults.append(f"{name}: {found}")
    if faults:
        print("FAIL: the committed screenshots are not what scripts/make-screenshots makes now "
              "(run it to make them again):\n  " + "\n  ".join(faults), file=sys.stderr)
        return 1
    print(f"screenshots: ok ({len(committed)} pictures)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
