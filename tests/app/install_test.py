#!/usr/bin/env python3
"""`cmake --install` puts the game, its desktop entry and its icon where desktop menus look.

Usage: install_test.py CMAKE BUILD_DIR REPLAY
"""

import configparser
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from png_reader import read_png  # noqa: E402


def main():
    cmake, build, replay = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        game = os.path.join(prefix, "bin", "quorbel")
        assert os.access(game, os.X_OK), "bin/quorbel is missing"

        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(prefix, "share", "applications", "quorbel.desktop"))
        desktop = entry["Desktop Entry"]
        for key, value in [("Type", "Application"), ("Name", "Quorbel"), ("Exec", "quorbel"),
                           ("Icon", "quorbel"), ("Terminal", "false")]:
            assert desktop.get(key) == value, f"desktop entry {key}={desktop.get(key)!r}"
        assert "Game" in desktop.get("Categories", "").split(";"), "not in the Game menu"

        icon = os.path.join(prefix, "share", "icons", "hicolor", "256x256", "apps", "quorbel.png")
        width, height, pixels = read_png(icon)
        assert (width, height) == (256, 256), f"icon is {width}×{height}"
        # The board of a screen of play, each pixel 5 × 5, on a transparent square.
        screen = os.path.join(prefix, "screen.png")
        subprocess.run([replay, "--png", screen, "1", "Right", "Right", "Enter", "Right", "Down",
                        "Enter"], check=True)
        _, _, board = read_png(screen)
        for y in range(256):
            for x in range(256):
                inside = x < 255 and y < 255
                want = board[y // 5][x // 5] if inside else (0, 0, 0, 0)
                assert pixels[y][x] == want, f"icon pixel {x},{y} is {pixels[y][x]}, want {want}"
        colours = {board[y][x] for y in range(51) for x in range(51)}
        assert {(170, 0, 0, 255), (85, 255, 255, 255), (0, 170, 0, 255)} <= colours, \
            "the icon shows no board with lit cells and the frame"
    print("ok install")


if __name__ == "__main__":
    main()
