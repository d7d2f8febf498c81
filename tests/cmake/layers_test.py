#!/usr/bin/env python3
"""The layers' include rules fail the build: in a copy of the source tree, each case adds one
include that crosses a layer the wrong way, and building that layer's check must fail with the
rule's text and the offending line; the tree as it stands passes every check, and so do system
headers in angle brackets.
Usage: layers_test.py SOURCE_ROOT"""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

# (file, the include added as written, the layer whose check must fail, words of its rule). A
# file that is not there yet is made with that include alone and added to the layer's library.
CASES = [
    ("game/title.cpp", '"console/window/window_presenter.h"', "quorbel_game",
     "game/ includes only game/ and the console's public headers"),
    ("game/board.cpp", '"console/private/key_queue.h"', "quorbel_game",
     "no console internals"),
    ("game/title.cpp", "<console/private/key_queue.h>", "quorbel_game",
     "no console internals"),
    ("game/title.cpp", '"game/../console/private/key_queue.h"', "quorbel_game",
     "no console internals"),
    ("game/board.cpp", '"../console/private/key_queue.h"', "quorbel_game",
     "no console internals"),
    ("game/title.cpp", "QUORBEL_HEADER", "quorbel_game", "a name this check cannot read"),
    ("game/extra/helper.cpp", '"console/window/window_presenter.h"', "quorbel_game",
     "game/ includes only game/ and the console's public headers"),
    ("console/random.cpp", '"game/state.h"', "quorbel_console",
     "the console's core (console/, console/private/) includes only its own headers"),
    ("console/private/key_queue.cpp", "<console/terminal/key_decoder.h>", "quorbel_console",
     "no presenter"),
    ("console/terminal/terminal_presenter.cpp", '"console/window/window_presenter.h"',
     "quorbel_terminal", "no other presenter"),
    ("console/headless/script_presenter.cpp", "<game/screens.h>", "quorbel_headless",
     "nothing of the game"),
]
# Headers of the system and of the packages, on every platform: not the rules' business.
SYSTEM_HEADERS = ["<vector>", "<SDL2/SDL.h>", "<windows.h>", "<emscripten.h>", "<zlib.h>"]
CHECKS = ["quorbel_console_layer", "quorbel_game_layer", "quorbel_headless_layer",
          "quorbel_terminal_layer", "quorbel_window_layer", "quorbel_replay_layer",
          "quorbel_layer"]


def build(tree, *targets):
    return subprocess.run(["cmake", "--build", os.path.join(tree, "build"), "--target",
                           *targets], capture_output=True, text=True)


@contextlib.contextmanager
def added(tree, path, includes, layer):
    """The includes put at the top of `path` in the tree, for the duration. A new file is added
    to the layer's library in the CMakeLists.txt of the nearest folder above it that has one."""
    source = os.path.join(tree, path)
    lines = "".join(f"#include {include}\n" for include in includes)
    restore = {}  # file -> its text before; None for a file or folder made here
    try:
        if os.path.exists(source):
            restore[source] = open(source).read()
        else:
            folder = os.path.dirname(source)
            while not os.path.exists(os.path.join(folder, "CMakeLists.txt")):
                folder = os.path.dirname(folder)
            cmake_lists = os.path.join(folder, "CMakeLists.txt")
            restore[cmake_lists] = open(cmake_lists).read()
            with open(cmake_lists, "a") as out:
                out.write(f"target_sources({layer} PRIVATE {os.path.relpath(source, folder)})\n")
            if not os.path.isdir(os.path.dirname(source)):
                os.makedirs(os.path.dirname(source))
                restore[os.path.dirname(source)] = None
            restore[source] = None
        with open(source, "w") as out:
            out.write(lines + (restore[source] or ""))
        yield
    finally:
        for name, text in reversed(restore.items()):
            if text is None and os.path.isdir(name):
                os.rmdir(name)
            elif text is None:
                os.remove(name)
            else:
                with open(name, "w") as out:
                    out.write(text)


def main():
    root = sys.argv[1]
    files = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True,
                           capture_output=True).stdout.decode().split("\0")
    failures = []
    with tempfile.TemporaryDirectory(prefix="quorbel-layers-") as tree:
        for name in filter(None, files):
            if os.path.isfile(os.path.join(root, name)):
                os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
                shutil.copy2(os.path.join(root, name), os.path.join(tree, name))
        subprocess.run(["cmake", "-S", tree, "-B", os.path.join(tree, "build")], check=True,
                       stdout=subprocess.DEVNULL)
        clean = build(tree, *CHECKS)
        if clean.returncode != 0:
            failures.append(f"the tree as it stands fails its checks:\n{clean.stdout}")
        with added(tree, "game/title.cpp", SYSTEM_HEADERS, "quorbel_game"):
            run = build(tree, "quorbel_game_layer")
        if run.returncode != 0:
            failures.append(f"system headers fail the game's check:\n{run.stdout}")
        for path, include, layer, rule in CASES:
            with added(tree, path, [include], layer):
                run = build(tree, f"{layer}_layer")
            said = " ".join((run.stdout + run.stderr).split())
            if run.returncode == 0:
                failures.append(f"{path} including {include}: the build of {layer} passed")
            elif rule not in said or f"{path} includes {include}" not in said:
                failures.append(f"{path} including {include}: the build did not name the rule "
                                f"and the line:\n{said}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES) + 2 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
