#!/usr/bin/env python3
"""`cmake --install` puts the game, its desktop entry and its icon where desktop menus look.

Usage: install_test.py CMAKE BUILD_DIR REPLAY
"""

import configparser
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    """Width, height and rows of (r, g, b, a) tuples of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, f"{path}: unusual PNG"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        rows.append([tuple(line[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
                     for x in range(width)])
    return width, height, rows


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
