#!/usr/bin/env python3
"""The size of a recording: quorbel-replay --apng for puzzle 1 solved in 19 keys and for a game
of 1 000 keys, beside apngasm's APNG and ffmpeg's GIF made smaller by gifsicle -O3, both from
the same frames (quorbel-replay --png of each prefix of the keys) at the same 250 ms a frame.

    bench/record/record_bench.py [path/to/quorbel]    (default: build/release/quorbel)

Prints its figures as ROW lines (bench/common.py)."""
import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import common  # noqa: E402

SOLVE = ["1", "Enter", "Enter", "Right", "Right", "Enter", "Down", "Right", "Right", "Enter",
         "Down", "Left", "Enter", "Down", "Left", "Left", "Enter", "Down", "Enter"]
# The GIF of the frames in their 16 colours, not dithered, so that it is exact too.
GIF_FILTER = ("split[a][b];[a]palettegen=max_colors=16:reserve_transparent=0:stats_mode=full[p];"
              "[b][p]paletteuse=dither=none")


def game_of_1000_keys():
    generator = random.Random(1)
    return ["1", "Enter"] + [generator.choice(["Up", "Down", "Left", "Right", "Enter", "Enter",
                                               "Esc"]) for _ in range(998)]


def number(value):
    return f"{value:,}".replace(",", " ")


def sizes(replay, keys, work):
    """Ours, apngasm's and gifsicle's sizes in bytes for the screens of `keys`."""
    ours = os.path.join(work, "ours.png")
    subprocess.run([replay, "--apng", ours, "--frame-ms", "250", *keys], check=True)
    frames = os.path.join(work, "frames")
    os.mkdir(frames)

    def frame(count):
        subprocess.run([replay, "--png", os.path.join(frames, f"frame{count:04d}.png"),
                        *keys[:count]], check=True)
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        list(pool.map(frame, range(len(keys) + 1)))
    apng, gif, small_gif = (os.path.join(work, name) for name in ("apngasm.png", "ffmpeg.gif",
                                                                  "gifsicle.gif"))
    # apngasm's defaults (its 7-Zip deflate), each frame 1/4 s; the GIF beside it meanwhile.
    assembling = subprocess.Popen(["apngasm", apng, os.path.join(frames, "frame0000.png"), "1",
                                   "4"], stdout=subprocess.DEVNULL)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-framerate", "4", "-i",
                    os.path.join(frames, "frame%04d.png"), "-vf", GIF_FILTER, "-loop", "0", gif],
                   check=True)
    subprocess.run(["gifsicle", "-O3", gif, "-o", small_gif], check=True)
    if assembling.wait() != 0:
        raise RuntimeError("apngasm failed")
    return [os.path.getsize(path) for path in (ours, apng, small_gif)]


def main():
    quorbel = common.program(sys.argv[1:])
    replay = common.helper(quorbel, "quorbel-replay")
    absent = common.missing([replay], ["apngasm", "ffmpeg", "gifsicle"])
    if absent:
        common.skip(f"not built or not installed: {absent}")
        return 0
    common.log("Measuring the size of recordings...")
    for figure, keys in [("puzzle 1 solved in 19 keys", SOLVE),
                         ("a game of 1 000 random keys", game_of_1000_keys())]:
        with tempfile.TemporaryDirectory() as work:
            ours, apngasm, gifsicle = sizes(replay, keys, work)
        verdict = "meets" if ours <= min(apngasm, gifsicle) else "MISSES"
        common.row(f"Recording, {figure} (quorbel-replay --apng, bytes)",
                   f"{number(ours)} ({verdict} the goal: no bigger than either)",
                   f"the same frames: apngasm {number(apngasm)}, "
                   f"ffmpeg + gifsicle -O3 {number(gifsicle)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
