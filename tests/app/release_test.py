#!/usr/bin/env python3
"""scripts/make-release in clones of the working tree, in folders of this test's own: a release
is the same bytes from a fresh clone and from one that built another commit before; two
releases at once in one tree (with make-deb and make-windows beside them) wait for each other
and end with a whole release; every file named is there and checks against SHA256SUMS; and
each file, unpacked, plays: the package's program piped keys and in a terminal, the Windows
program under Wine, the page's zip served from a fresh folder in Chromium, and the source
tarball built. A tree with changes is refused, and --help is the help.

Usage: release_test.py SOURCE_DIR VERSION QUORBEL_REPLAY
"""

import datetime
import os
import pathlib
import signal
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
# taken by the screen it was meant for (otherwise it would wait for more). The last is the
# keys.txt that the Windows README.txt describes, as Notepad writes it (lines end in CR LF).
PIPED_GAMES = [b"1\r\rq", b"3\r\x1b\r\rQ", b"1\r\r\x1b\rq", b"1\r\n\r\nq\r\n"]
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


def clone(source, folder):
    """A clone of the source's repository at its HEAD, its files those of the source's working
    tree (so that changes not committed yet are the ones tested), with no build."""
    run(["git", "clone", "--quiet", "--shared", source, folder])
    # The source's files into the clone's index, then from there into the clone's files; a file
    # deleted in the source is then untracked in the clone, and cleaned away.
    run(["git", f"--work-tree={source}", "add", "--all"], cwd=folder)
    run(["git", "checkout-index", "--all", "--force"], cwd=folder)
    run(["git", "clean", "--force", "-d", "--quiet"], cwd=folder)
    return folder


def start_all(commands, logs):
    """Starts each (command, folder) at once, each in a session of its own whose every process
    ends with it, its output into files (a pipe that fills would stop a process that another
    waits for); waits for them all. Their statuses, outputs and error outputs."""
    started = []
    try:
        for number, (command, folder) in enumerate(commands):
            out, err = (open(logs / f"{number}.{name}", "w+") for name in ("out", "err"))
            started.append((processes.start(command, cwd=folder, stdout=out, stderr=err,
                                            start_new_session=True), out, err))
        for process, _, _ in started:
            process.wait()
    finally:
        for process, _, _ in started:
            processes.stop(process, 0)
            try:
                os.killpg(process.pid, signal.SIGKILL)  # the builds it started, if any are left
            except ProcessLookupError:
                pass
    results = []
    for process, out, err in started:
        out.seek(0)
        err.seek(0)
        results.append((process.returncode, out.read(), err.read()))
        out.close()
        err.close()
    return results


def make_releases(commands, logs):
    """make-release (or another command) in each folder at once; each must end with status 0."""
    started = time.monotonic()
    results = start_all(commands, logs)
    for (command, folder), (status, _, errors) in zip(commands, results):
        check(status == 0 and "Traceback" not in errors,
              f"{pathlib.Path(command[0]).name} in {folder.name}: status {status}:\n"
              f"{errors[-3000:]}")
    print(f"{len(commands)} at once: {time.monotonic() - started:.0f} s", flush=True)
    return results


def release(folder):
    return [folder / "scripts" / "make-release", "--allow-dirty"], folder


def another_commit(tree):
    """A commit of the tree as it is, at another time: the clone's builds, made for it first,
    are then those of another commit when HEAD is released."""
    head = output(["git", "rev-parse", "HEAD"], cwd=tree).strip()
    earlier = commit_time(tree) - 86400
    env = os.environ | {"GIT_AUTHOR_DATE": f"@{earlier} +0000",
                        "GIT_COMMITTER_DATE": f"@{earlier} +0000"}
    run(["git", "-c", "user.name=Release test", "-c", "user.email=test@quorbel.example.org",
         "-c", "commit.gpgSign=false", "commit", "--quiet", "--allow-empty", "--no-verify",
         "-m", "Another commit"], cwd=tree, env=env)
    return head


def piped_games(command, env=HEADLESS, timeout=30):
    for keys in PIPED_GAMES:
        game = processes.run(command, input=keys, capture_output=True, env=env, timeout=timeout)
        check(game.returncode == 0 and game.stdout == b"" and game.stderr == b"",
              f"{command[-1]} {keys!r}: status {game.returncode}, {game.stdout!r} "
              f"{game.stderr[-2000:]!r}")


def check_package(deb, version, replay_tool, work):
    # A package whose control files sit among its files (two CPack runs at once) still unpacks.
    listed = output(["dpkg-deb", "--contents", deb]).splitlines()
    check(listed and all(line.split()[-1].startswith("./usr/") or line.split()[-1] == "./"
                         for line in listed), f"{deb.name} holds: {listed}")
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


def read(path):
    """The file's bytes, or None where there is none."""
    return path.read_bytes() if path.is_file() else None


def licences(source):
    """The licences a release carries, by the name it gives them: the program's and the
    font's."""
    return {"LICENSE.txt": (source / "LICENSE").read_bytes(),
            "FONT-LICENSE.txt": (source / "console" / "FONT-LICENSE.txt").read_bytes()}


def check_windows(archive, source, work):
    folder = work / "windows"
    with zipfile.ZipFile(archive) as content:
        names = sorted(pathlib.PurePosixPath(name).name for name in content.namelist()
                       if not name.endswith("/"))
        check(names == ["FONT-LICENSE.txt", "LICENSE.txt", "README.txt", "quorbel.exe"],
              f"{archive.name}: {names}")
        content.extractall(folder)
    # Text files in CRLF, which every Notepad shows as lines.
    for name, text in licences(source).items():
        check(read(folder / name) == text.replace(b"\n", b"\r\n"),
              f"{archive.name}: {name} is not the licence in CRLF")
    readme = (folder / "README.txt").read_bytes()
    check(b"\n" not in readme.replace(b"\r\n", b""), "README.txt is not CRLF")
    check(all(key in readme for key in (b"Enter", b"Esc")), "README.txt names no controls")
    game = folder / "quorbel.exe"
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
    for name, text in licences(source).items():
        check(read(site / name) == text, f"{archive.name}: {name} is not the licence")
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


def check_command_line(source, work):
    """--help is the help; a bad argument and a tree whose tracked files differ from its commit
    (the builds would not be of the tarball's source) are refused in a line or two; nothing is
    built for any of them."""
    tree = clone(source, work / "refused")
    with open(tree / "README.md", "a") as readme:
        readme.write("A change not committed.\n")
    script = tree / "scripts" / "make-release"
    # The arguments, the status, how standard output and standard error begin ("" for
    # nothing at all), and what the output names.
    usage = "Usage: scripts/make-release [--allow-dirty]"
    for arguments, status, out, err, named in [
            (["--help"], 0, "Makes a release", "", usage),
            (["-h"], 0, "Makes a release", "", usage),
            (["--bogus"], 2, "", "usage: scripts/make-release [--allow-dirty]", ""),
            ([], 1, "", "make-release: the working tree has changes", "README.md")]:
        done = processes.run([script, *arguments], capture_output=True, text=True, timeout=60)
        check(done.returncode == status and
              (done.stdout.startswith(out) if out else done.stdout == "") and
              (done.stderr.startswith(err) if err else done.stderr == "") and
              named in done.stdout + done.stderr and
              (status != 2 or len(done.stderr.splitlines()) == 1),
              f"make-release {arguments}: status {done.returncode}, {done.stdout!r} "
              f"{done.stderr!r}")
    check(not (tree / "build").exists(), "something was built")


def check_release(made, dist, wanted):
    check(sorted(made) == sorted(dist / name for name in wanted), f"make-release made {made}")
    check(sorted(os.listdir(dist)) == sorted(wanted), f"build/dist holds {os.listdir(dist)}")
    check(not (dist.parent / "dist.partial").exists(), "build/dist.partial is left")
    sums = (dist / "SHA256SUMS").read_text()
    check(sorted(line.split("  ")[1] for line in sums.splitlines()) ==
          sorted(name for name in wanted if name != "SHA256SUMS"), f"SHA256SUMS:\n{sums}")
    verified = processes.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=dist,
                             capture_output=True, text=True)
    check(verified.returncode == 0, f"sha256sum --check:\n{verified.stdout}{verified.stderr}")
    return sums


def main():
    source, version, replay_tool = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    arch = output(["dpkg", "--print-architecture"]).strip()
    windows = (source / "scripts" / "make-windows").exists()
    wanted = [f"quorbel_{version}_{arch}.deb", f"quorbel-{version}-web.zip",
              f"quorbel-{version}.tar.gz", "SHA256SUMS"]
    if windows:
        wanted.append(f"quorbel-{version}-windows-x64.zip")

    with tempfile.TemporaryDirectory(prefix="quorbel-release-") as temporary:
        work = pathlib.Path(temporary)
        check_command_line(source, work)
        # Two clones in folders of other names and lengths, as two people's would be. In the
        # first, two releases at once, and make-deb and make-windows beside them; the second
        # releases another commit first, as a clone that made an older release, then HEAD.
        first, second = clone(source, work / "a"), clone(source, work / "second-clone")
        head = another_commit(second)
        beside = [[first / "scripts" / "make-deb"]]
        if windows:
            beside.append([first / "scripts" / "make-windows"])
        logs = work / "logs"
        logs.mkdir()
        results = make_releases([release(first), release(first), release(second),
                                 *((command, first) for command in beside)], logs)
        run(["git", "reset", "--quiet", "--soft", head], cwd=second)
        again = make_releases([release(second)], logs)

        dist = first / "build" / "dist"
        waited = [errors for _, _, errors in results[:2]
                  if "make-release: another make-release is under way" in errors]
        check(len(waited) == 1, "one of the two releases at once did not say it waited")
        made = [pathlib.Path(line) for line in results[0][1].split()]
        check(made == [pathlib.Path(line) for line in results[1][1].split()],
              "the two releases at once named other files")
        if not windows:
            check("scripts/make-windows is not there" in results[0][2],
                  "make-release did not say so")
            print("SKIPPED: the Windows zip (scripts/make-windows is not there)", flush=True)
        sums = check_release(made, dist, wanted)
        check_release([pathlib.Path(line) for line in again[0][1].split()],
                      second / "build" / "dist", wanted)
        other = (second / "build" / "dist" / "SHA256SUMS").read_text()
        check(other == sums, f"the release of another clone differs:\n{sums}\n{other}")

        check_package(dist / wanted[0], version, replay_tool, work)
        check_web(dist / wanted[1], version, replay_tool, source, work)
        check_source(dist / wanted[2], version, source, work)
        if windows:
            check_windows(dist / wanted[4], source, work)
    print("ok release")


if __name__ == "__main__":
    try:
        main()
    except (AssertionError, subprocess.CalledProcessError, subprocess.TimeoutExpired) as failure:
        detail = getattr(failure, "stderr", "") or ""
        print(f"FAIL: {failure} {detail}", file=sys.stderr)
        sys.exit(1)
