#!/usr/bin/env python3
"""scripts/make-release makes build/dist/: every file it names is there and checks against
SHA256SUMS, a second release is the same bytes, and each file, unpacked, plays: the package's
program piped keys and in a terminal, the Windows program under Wine, the page's zip served
from a fresh folder in Chromium, and the source tarball built.

Usage: release_test.py SOURCE_DIR VERSION QUORBEL_REPLAY
"""

import datetime
import os
import pathlib
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "support"))
sys.path.insert(0, str(HERE.parent / "console" / "terminal"))
import processes  # noqa: E402  (every program started here ends with this driver)
from tmux_terminal import Replay, Terminal, wait_for  # noqa: E402

# Title, selection, play, Q: the game ends while its input is still open, so every key was
# taken by the screen it was meant for (otherwise it would wait for more).
PIPED_GAMES = [b"1\r\rq", b"3\r\x1b\r\rQ", b"1\r\r\x1b\rq"]
HEADLESS = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run(command, **kwargs):
    """processes.run that fails on a status other than 0."""
    done = processes.run(command, **kwargs)
    if done.returncode != 0:
        raise subprocess.CalledProcessError(done.returncode, command, done.stdout, done.stderr)
    return done


def output(command, **kwargs):
    return run(command, capture_output=True, text=True, **kwargs).stdout


def make_release(source):
    started = time.monotonic()
    made = processes.run([source / "scripts" / "make-release", "--allow-dirty"],
                         capture_output=True, text=True)
    check(made.returncode == 0, f"make-release failed:\n{made.stderr[-3000:]}")
    print(f"make-release: {time.monotonic() - started:.0f} s", flush=True)
    return [pathlib.Path(line) for line in made.stdout.split()], made.stderr


def piped_games(command, env=HEADLESS, timeout=30):
    for keys in PIPED_GAMES:
        game = processes.run(command, input=keys, capture_output=True, env=env, timeout=timeout)
        check(game.returncode == 0 and game.stdout == b"" and game.stderr == b"",
              f"{command[-1]} {keys!r}: status {game.returncode}, {game.stdout!r} "
              f"{game.stderr[-2000:]!r}")


def check_package(deb, version, replay_tool, work):
    root = work / "deb"
    run(["dpkg-deb", "--extract", deb, root])
    game = root / "usr" / "games" / "quorbel"
    check(output([game, "--version"]).strip() == f"quorbel {version}", "the package's --version")
    piped_games([game])
    # What a person sees of it in a terminal, key by key as typed.
    term = Terminal("release", 80, 30)
    try:
        term.start([str(game)])
        keys = ["1", "Right", "Enter", "Down", "Enter"]
        term.keys(*keys)
        replay = Replay(replay_tool, keys, term.workdir)
        last = []

        def same():
            last[:] = term.check(replay)
            return not last
        try:
            wait_for("the screen the replay tool shows", same)
        except AssertionError:
            raise AssertionError("\n".join(last[:20]) + "\n" + term.text())
        term.keys("q")
        check(term.exit_status() == 0, "the package's program in a terminal: status")
    finally:
        term.close()


def check_windows(archive, work):
    folder = work / "windows"
    with zipfile.ZipFile(archive) as content:
        names = sorted(pathlib.PurePosixPath(name).name for name in content.namelist()
                       if not name.endswith("/"))
        check(names == ["LICENSE.txt", "README.txt", "quorbel.exe"], f"{archive.name}: {names}")
        content.extractall(folder)
    readme = next(folder.rglob("README.txt")).read_text(encoding="utf-8-sig")
    check(all(key in readme for key in ("Enter", "Esc")), "README.txt names no controls")
    game = next(folder.rglob("quorbel.exe"))
    # A Wine of the test's own, ended with it; no display, so the game is headless.
    env = HEADLESS | {"WINEPREFIX": str(work / "wine"), "WINEDEBUG": "-all",
                      "WINEDLLOVERRIDES": "mscoree,mshtml="}
    try:
        run(["wineboot", "--init"], env=env, capture_output=True, timeout=300)  # Wine's own start
        piped_games(["wine", str(game)], env=env, timeout=60)
    finally:
        processes.run(["wineserver", "-k"], env=env)


def commit_time(source):
    return int(output(["git", "log", "-1", "--format=%ct", "HEAD"], cwd=source))


def check_web(archive, version, replay_tool, source, work):
    top = f"quorbel-{version}-web"
    stamp = datetime.datetime.fromtimestamp(commit_time(source), datetime.timezone.utc)
    with zipfile.ZipFile(archive) as content:
        names = content.namelist()
        check(names == sorted(names) and names[0] == f"{top}/", f"{archive.name}: {names}")
        # A zip's times are to two seconds.
        dated = stamp.timetuple()[:5] + (stamp.second // 2 * 2,)
        check({entry.date_time for entry in content.infolist()} == {dated},
              f"{archive.name}: dated other than HEAD")
        content.extractall(work / "web")
    site = work / "web" / top
    web_tests = source / "tests" / "console" / "web"
    run([web_tests / "npm-install.sh"], stdout=sys.stderr)
    env = os.environ | {"QUORBEL_WEB_DIR": str(site), "QUORBEL_REPLAY": str(replay_tool)}
    played = processes.run(["node", "--test", "--test-reporter=spec", "offline.test.mjs"],
                           cwd=web_tests, env=env, capture_output=True, text=True)
    check(played.returncode == 0, f"the page from {archive.name}:\n{played.stdout[-4000:]}"
                                  f"{played.stderr[-2000:]}")


def check_source(tarball, version, source, work):
    top = f"quorbel-{version}"
    tracked = output(["git", "ls-tree", "-r", "--name-only", "HEAD"], cwd=source).split("\n")
    with tarfile.open(tarball) as content:
        members = [member for member in content.getmembers() if not member.isdir()]
        names = sorted(member.name for member in members)
        check(names == sorted(f"{top}/{name}" for name in tracked if name),
              f"{tarball.name} does not hold HEAD's files")
        check({member.mtime for member in members} == {commit_time(source)},
              f"{tarball.name}: dated other than HEAD")
        content.extractall(work / "source")
    # It builds, and the game it builds plays.
    tree = work / "source" / top
    run(["cmake", "--preset", "release"], cwd=tree, stdout=subprocess.DEVNULL)
    run(["cmake", "--build", "--preset", "release", "--target", "quorbel",
         f"-j{os.cpu_count() or 1}"], cwd=tree, stdout=subprocess.DEVNULL)
    piped_games([tree / "build" / "release" / "quorbel"])


def check_refuses_changes(source, work):
    """A tree whose tracked files differ from its commit is not released: the builds would not
    be of the tarball's source."""
    clone = work / "clone"
    run(["git", "clone", "--quiet", "--local", "--no-hardlinks", source, clone])
    shutil.copy2(source / "scripts" / "make-release", clone / "scripts")  # the one under test
    with open(clone / "README.md", "a") as readme:
        readme.write("A change not committed.\n")
    refused = processes.run([clone / "scripts" / "make-release"], capture_output=True, text=True,
                            timeout=60)
    check(refused.returncode == 1 and "README.md" in refused.stderr, f"status {refused.returncode}:"
          f" {refused.stderr}")
    check(not (clone / "build").exists(), "something was built")


def main():
    source, version, replay_tool = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    dist = source / "build" / "dist"
    arch = output(["dpkg", "--print-architecture"]).strip()
    windows = (source / "scripts" / "make-windows").exists()

    made, notes = make_release(source)
    wanted = [f"quorbel_{version}_{arch}.deb", f"quorbel-{version}-web.zip",
              f"quorbel-{version}.tar.gz", "SHA256SUMS"]
    if windows:
        wanted.append(f"quorbel-{version}-windows-x64.zip")
    else:
        check("scripts/make-windows is not there" in notes, "make-release did not say so")
        print("SKIPPED: the Windows zip (scripts/make-windows is not there)", flush=True)
    check(sorted(made) == sorted(dist / name for name in wanted), f"make-release made {made}")
    check(sorted(os.listdir(dist)) == sorted(wanted), f"build/dist holds {os.listdir(dist)}")
    check(not (dist.parent / "dist.partial").exists(), "build/dist.partial is left")
    sums = (dist / "SHA256SUMS").read_text()
    check(sorted(line.split("  ")[1] for line in sums.splitlines()) ==
          sorted(name for name in wanted if name != "SHA256SUMS"), f"SHA256SUMS:\n{sums}")
    verified = processes.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=dist,
                             capture_output=True, text=True)
    check(verified.returncode == 0, f"sha256sum --check:\n{verified.stdout}{verified.stderr}")

    # Unchanged sources, the same release.
    make_release(source)
    again = (dist / "SHA256SUMS").read_text()
    check(again == sums, f"a second release differs:\n{sums}\n{again}")

    with tempfile.TemporaryDirectory(prefix="quorbel-release-") as temporary:
        work = pathlib.Path(temporary)
        check_refuses_changes(source, work)
        check_package(dist / wanted[0], version, replay_tool, work)
        check_web(dist / wanted[1], version, replay_tool, source, work)
        check_source(dist / wanted[2], version, source, work)
        if windows:
            check_windows(dist / wanted[4], work)
    print("ok release")


if __name__ == "__main__":
    try:
        main()
    except (AssertionError, subprocess.CalledProcessError, subprocess.TimeoutExpired) as failure:
        detail = getattr(failure, "stderr", "") or ""
        print(f"FAIL: {failure} {detail}", file=sys.stderr)
        sys.exit(1)
