#!/usr/bin/env python3
"""The layers' include rules fail the build: in a copy of the source tree, each case adds one
include that crosses a layer the wrong way, and building that layer's check must fail with the
rule's text and the offending line; the tree as it stands passes every check.
Usage: layers_test.py SOURCE_ROOT"""
import os
import shutil
import subprocess
import sys
import tempfile

# (file, the include added, the layer whose check must fail, words of its rule)
CASES = [
    ("game/title.cpp", "console/window/window_presenter.h", "quorbel_game",
     "game/ includes only game/ and the console's public headers"),
    ("game/board.cpp", "console/private/key_queue.h", "quorbel_game",
     "no console internals"),
    ("console/random.cpp", "game/state.h", "quorbel_console",
     "the console's core (console/, console/private/) includes only its own headers"),
    ("console/terminal/terminal_presenter.cpp", "console/window/window_presenter.h",
     "quorbel_terminal", "no other presenter"),
    ("console/headless/script_presenter.cpp", "game/screens.h", "quorbel_headless",
     "nothing of the game"),
]
CHECKS = ["quorbel_console_layer", "quorbel_game_layer", "quorbel_headless_layer",
          "quorbel_terminal_layer", "quorbel_window_layer", "quorbel_replay_layer",
          "quorbel_layer"]


def build(tree, *targets):
    return subprocess.run(["cmake", "--build", os.path.join(tree, "build"), "--target",
                           *targets], capture_output=True, text=True)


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
        for path, header, layer, rule in CASES:
            source = os.path.join(tree, path)
            original = open(source).read()
            open(source, "w").write(f'#include "{header}"\n' + original)
            try:
                run = build(tree, f"{layer}_layer")
            finally:
                open(source, "w").write(original)
            said = " ".join((run.stdout + run.stderr).split())
            if run.returncode == 0:
                failures.append(f"{path} including {header}: the build of {layer} passed")
            elif rule not in said or f'{path} includes "{header}"' not in said:
                failures.append(f"{path} including {header}: the build did not name the rule "
                                f"and the line:\n{said}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES) + 1 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
