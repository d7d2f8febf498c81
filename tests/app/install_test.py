#!/usr/bin/env python3
"""`cmake --install` puts the game where Debian puts games, and its desktop entry, icons,
metainfo and manual page where desktops and man look, each accepted by the tool that reads it.

Usage: install_test.py CMAKE BUILD_DIR REPLAY
"""

import configparser
import gzip
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "support"))
from png_reader import read_png  # noqa: E402

SOURCE = os.path.normpath(os.path.join(here, "..", ".."))
APP_ID = "org.example.quorbel"
ICON_SIZES = [16, 32, 48, 64, 128, 256]
LIT, DARK, OUTLINE, FRAME = (85, 255, 255, 255), (0, 0, 0, 255), (170, 0, 0, 255), (0, 170, 0, 255)
CLEAR = (0, 0, 0, 0)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def check_desktop_entry(path):
    done = run(["desktop-file-validate", path])
    check(done.returncode == 0 and not done.stdout.strip(),
          f"desktop-file-validate: {done.stdout}{done.stderr}")
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path)
    desktop = entry["Desktop Entry"]
    for key, value in [("Type", "Application"), ("Name", "Quorbel"), ("Exec", "quorbel"),
                       ("Icon", "quorbel"), ("Terminal", "false")]:
        check(desktop.get(key) == value, f"desktop entry {key}={desktop.get(key)!r}")
    check("Game" in desktop.get("Categories", "").split(";"), "not in the Game menu")


def check_metainfo(path):
    done = run(["appstreamcli", "validate", "--no-net", "--pedantic", path])
    check(done.returncode == 0, f"appstreamcli validate: {done.stdout}{done.stderr}")
    component = ElementTree.parse(path).getroot()
    check(component.findtext("id") == APP_ID, "metainfo id")
    check(component.find("launchable").text == f"{APP_ID}.desktop", "metainfo launchable")
    check(len(component.findtext("summary", "")) > 10, "no summary")
    check(len(component.findall("description/p")) >= 2, "no description")
    # Each screenshot is one of the pictures kept in docs/screenshots (published under the
    # homepage), at the size it claims.
    images = component.findall("screenshots/screenshot/image")
    check(len(images) >= 2, "fewer than two screenshots")
    homepage = component.findtext("url[@type='homepage']")
    for image in images:
        check(image.text.startswith(homepage + "/screenshots/"), f"screenshot {image.text}")
        picture = os.path.join(SOURCE, "docs", "screenshots", os.path.basename(image.text))
        check(os.path.exists(picture), f"{picture} is missing")
        width, height, _ = read_png(picture)
        if image.get("width"):
            check((str(width), str(height)) == (image.get("width"), image.get("height")),
                  f"{picture} is {width}x{height}, the metainfo says otherwise")


def check_manual(path):
    done = run(["man", "--warnings", "-l", path], env=dict(os.environ, MANWIDTH="80",
                                                            LANG="C.UTF-8"))
    check(done.returncode == 0 and not done.stderr.strip(), f"man -l: {done.stderr}")
    for section in ["NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "WHERE IT SHOWS ITSELF", "LINES",
                    "EXIT STATUS", "FILES"]:
        check(f"\n{section}\n" in done.stdout, f"the manual page has no {section}")
    # Words as a reader reads them: man spreads a justified line's words apart.
    words = " ".join(done.stdout.split())
    for text in ["quorbel - ", "Ctrl+C", "Alt+Enter", "Headless", "writes no files", "--lines",
                 "Row 1: lit dark", "Frame: row 1, column 1", "--record file"]:
        check(text in words, f"the manual page does not say {text!r}")


def board_of(replay, work):
    """The 51×51 board of the screen the icons are cut from."""
    screen = os.path.join(work, "screen.png")
    subprocess.run([replay, "--png", screen, "1", "Right", "Right", "Enter", "Right", "Down",
                    "Enter"], check=True)
    _, _, pixels = read_png(screen)
    return [row[:51] for row in pixels[:51]]


def check_icon(path, size, board):
    width, height, pixels = read_png(path)
    check((width, height) == (size, size), f"{path} is {width}×{height}")
    if size == 256:
        # The board with each pixel 5 × 5, on a transparent square.
        for y in range(256):
            for x in range(256):
                want = board[y // 5][x // 5] if x < 255 and y < 255 else CLEAR
                check(pixels[y][x] == want, f"icon pixel {x},{y} is {pixels[y][x]}, want {want}")
        return
    # At any size: a centred square board on a transparent ground, its 25 cells lit or dark as
    # on the screen and apart from one another, and the frame in the cell it is in.
    drawn = [(x, y) for y in range(size) for x in range(size) if pixels[y][x] != CLEAR]
    left, top = min(x for x, _ in drawn), min(y for _, y in drawn)
    span = max(x for x, _ in drawn) - left + 1
    check(span == max(y for _, y in drawn) - top + 1 and len(drawn) == span * span,
          f"{path}: the board is not a filled square")
    check(left == top and size - (left + span) in (left, left + 1),
          f"{path}: the board is not centred")
    check(span >= 16, f"{path}: the board is {span} pixels")
    pitch = (span - 1) / 5
    for row in range(5):
        for column in range(5):
            want = board[row * 10 + 5][column * 10 + 5]
            centre = pixels[top + int((row + 0.5) * pitch)][left + int((column + 0.5) * pitch)]
            check(centre == want, f"{path}: cell {column},{row} is {centre}, want {want}")
            line = pixels[top + int(row * pitch)][left + int((column + 0.5) * pitch)]
            check(line in (OUTLINE, FRAME), f"{path}: no line above cell {column},{row}")
    colours = {pixel for row in pixels for pixel in row}
    check({LIT, DARK, OUTLINE, FRAME} <= colours, f"{path}: colours {colours}")


def main():
    cmake, build, replay = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as work:
        # As a Debian package installs it: under /usr, into a staging root.
        root = os.path.join(work, "root")
        subprocess.run([cmake, "--install", build, "--prefix", "/usr"], check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, DESTDIR=root))
        usr = os.path.join(root, "usr")
        game = os.path.join(usr, "games", "quorbel")
        check(os.access(game, os.X_OK), "usr/games/quorbel is missing")
        done = run([game, "--version"])
        check(done.returncode == 0 and done.stdout.startswith("quorbel "), "installed --version")
        version = done.stdout.split()[1]

        check_desktop_entry(os.path.join(usr, "share", "applications", f"{APP_ID}.desktop"))
        check_metainfo(os.path.join(usr, "share", "metainfo", f"{APP_ID}.metainfo.xml"))
        check_manual(os.path.join(usr, "share", "man", "man6", "quorbel.6.gz"))
        check(os.path.exists(os.path.join(usr, "share", "doc", "quorbel", "copyright")),
              "no copyright file")
        with gzip.open(os.path.join(usr, "share", "doc", "quorbel", "changelog.gz"), "rt") as log:
            head = log.readline()
        check(head.startswith(f"quorbel ({version}) "), f"the changelog begins {head!r}")
        board = board_of(replay, work)
        for size in ICON_SIZES:
            check_icon(os.path.join(usr, "share", "icons", "hicolor", f"{size}x{size}", "apps",
                                    "quorbel.png"), size, board)
        installed = sorted(os.path.relpath(os.path.join(d, f), root)
                           for d, _, files in os.walk(root) for f in files)
        check(len(installed) == 6 + len(ICON_SIZES), f"installed files: {installed}")
    print("ok install")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
