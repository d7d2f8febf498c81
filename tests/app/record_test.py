#!/usr/bin/env python3
"""quorbel --record FILE, headless: what was played is written as a key script, as the game
goes, that the replay tool plays back to the same screen; a run cut by SIGTERM keeps what was
played; a record that cannot be written is said in one line, with status 1.

Usage: record_test.py QUORBEL QUORBEL_REPLAY"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "stress"))
from stress_lib import (expect_eq, fail, headless_env, pipe_bytes_left, processes,  # noqa: E402
                        wait_for, waiting_for_input)

quorbel, replay = sys.argv[1], sys.argv[2]

# Piped bytes, and the script they are recorded as (a clock token stands for any time of day).
CASES = {
    "normal play, Q": (b"1\x1b\r\r x\x00\xe9q", "1 Esc Enter Enter 0x20 x 0x00 0xe9 q"),
    "a random board": (b"2\r\r\x1b\r", "2 clock Enter Enter Esc Enter"),
    "the editor": (b"3\r\x1b\r\x1b", "3 Enter Esc Enter Esc"),
    "no keys": (b"", ""),
}


def screen(*arguments):
    """The replay tool's text, colours and picture for its arguments."""
    with tempfile.TemporaryDirectory() as work:
        png = os.path.join(work, "screen.png")
        out = subprocess.run([replay, "--text", "--colors", "--png", png, *arguments],
                             check=True, capture_output=True).stdout
        with open(png, "rb") as picture:
            return out, picture.read()


def tokens_of(path):
    with open(path) as file:
        return file.read().split()


with tempfile.TemporaryDirectory() as work:
    path = os.path.join(work, "played.keys")
    for name, (keys, want) in CASES.items():
        with open(path, "w") as old:
            old.write("Up Up Up\n")  # an older file is replaced
        done = processes.run([quorbel, "--record", path], input=keys, capture_output=True,
                             env=headless_env(), timeout=60)
        expect_eq((done.returncode, done.stderr), (0, b""), f"end of the run, {name}")
        recorded = tokens_of(path)
        shown = ["clock" if token.startswith("clock:") else token for token in recorded]
        expect_eq(" ".join(shown), want, f"the record of {name}")
        with open(path, "rb") as file:
            text = file.read()
        if text and not text.endswith(b"\n"):
            fail(f"the record of {name} does not end its line: {text!r}")
        # The keys as bytes, at the recorded clock, give the recorded script's screen.
        as_bytes = [f"0x{byte:02x}" for byte in keys]
        clocks = [token[6:] for token in recorded if token.startswith("clock:")]
        fixed = ["--clock", clocks[0]] if clocks else []
        expect_eq(screen("--keys", path), screen(*fixed, *as_bytes),
                  f"the screen of the record of {name}")

    # SIGTERM while the game waits: the record holds every key played, and replays them.
    game = processes.start([quorbel, "--record", path], stdin=subprocess.PIPE,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=headless_env())
    game.stdin.write(b"2\r\r\x1b\r")
    game.stdin.flush()
    wait_for("the game waits", lambda: pipe_bytes_left(game.stdin.fileno()) == 0 and
             waiting_for_input(game.pid), deadline=30)
    game.terminate()
    expect_eq(game.wait(timeout=30), -15, "the end by SIGTERM")
    game.stdin.close()
    recorded = tokens_of(path)
    expect_eq([token for token in recorded if not token.startswith("clock:")],
              ["2", "Enter", "Enter", "Esc", "Enter"], "the record cut by SIGTERM")
    expect_eq(screen("--keys", path),
              screen("--clock", recorded[1][6:], "2", "Enter", "Enter", "Esc", "Enter"),
              "the screen of the record cut by SIGTERM")

    # A record that cannot be written: one line, status 1, before anything is played.
    os.mkdir(os.path.join(work, "folder"))
    for target, why in [(os.path.join(work, "missing", "x.keys"), "No such file or directory"),
                        (os.path.join(work, "folder"), "Is a directory"),
                        ("/dev/full", "No space left on device")]:
        done = processes.run([quorbel, "--record", target], input=b"1\rq", capture_output=True,
                             env=headless_env(), timeout=60)
        expect_eq((done.returncode, done.stderr.decode()),
                  (1, f"quorbel: cannot write the record '{target}': {why}\n"),
                  f"a record into {target}")
    if os.path.exists(os.path.join(work, "missing")):
        fail("a folder was made for the record")
print("record: ok")
