#!/usr/bin/env python3
"""The README's one command builds quorbel_<version>_<arch>.deb and prints its path alone;
lintian finds nothing to say of it, dpkg-deb opens it, its dependencies are the computed ones,
and the packaged program plays a piped game.

Usage: package_test.py SOURCE_DIR VERSION
"""

import os
import re
import subprocess
import sys
import tempfile


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def output(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def main():
    source, version = sys.argv[1:3]
    built = output([os.path.join(source, "scripts", "make-deb")])
    arch = output(["dpkg", "--print-architecture"]).strip()
    deb = os.path.join(source, "build", "package", f"quorbel_{version}_{arch}.deb")
    check(built == f"{deb}\n", f"make-deb printed {built!r}, want only {deb}")

    # Every tag lintian has, pedantic and experimental ones included. None is expected: a note
    # that is let stay must be named here and explained in docs/package.md.
    explained = set()
    found = subprocess.run(["lintian", "--pedantic", "--info", "--display-experimental",
                            "--no-tag-display-limit", deb], capture_output=True, text=True)
    tags = re.findall(r"^([A-Z]): quorbel(?:[^:]*)?: (\S+)", found.stdout, re.MULTILINE)
    check(found.returncode == 0 and all(tag in explained for _, tag in tags),
          f"lintian ({found.returncode}): {found.stdout}{found.stderr}")

    fields = {name: output(["dpkg-deb", "--field", deb, name]).strip()
              for name in ("Package", "Version", "Architecture", "Section", "Depends",
                           "Installed-Size")}
    check(fields["Package"] == "quorbel" and fields["Version"] == version and
          fields["Architecture"] == arch and fields["Section"] == "games", f"control: {fields}")
    # libc6, zlib1g and libtinfo6 come from the program, SDL from what the window loads; each
    # versioned as dpkg-shlibdeps found it, none of the C++ runtime (linked in).
    depends = dict(re.match(r"([^ ]+)(?: \((.*)\))?$", item.strip()).groups()
                   for item in fields["Depends"].split(","))
    check(set(depends) == {"libc6", "zlib1g", "libtinfo6", "libsdl2-2.0-0"},
          f"Depends: {fields['Depends']}")
    check(all(depends.values()), f"unversioned dependencies: {fields['Depends']}")

    listed = output(["dpkg-deb", "--contents", deb])
    files = sorted(line.split()[-1] for line in listed.splitlines() if not line.startswith("d"))
    for wanted in ["./usr/games/quorbel", "./usr/share/applications/org.example.quorbel.desktop",
                   "./usr/share/metainfo/org.example.quorbel.metainfo.xml",
                   "./usr/share/man/man6/quorbel.6.gz", "./usr/share/doc/quorbel/copyright",
                   "./usr/share/doc/quorbel/changelog.gz",
                   "./usr/share/icons/hicolor/16x16/apps/quorbel.png",
                   "./usr/share/icons/hicolor/256x256/apps/quorbel.png"]:
        check(wanted in files, f"{wanted} is not in the package: {files}")
    check(all(" root/root " in line for line in listed.splitlines()), "files not owned by root")

    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg-deb", "--extract", deb, root], check=True)
        game = os.path.join(root, "usr", "games", "quorbel")
        check(output([game, "--version"]).strip() == f"quorbel {version}", "packaged --version")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        # Title, selection, play, Q: the game ends while its input is still open, so every key
        # was taken by the screen it was meant for (otherwise it would wait for more).
        for keys in [b"1\r\rq", b"3\r\x1b\r\rQ", b"1\r\r\x1b\rq"]:
            reader, writer = os.pipe()
            game_run = subprocess.Popen([game], stdin=reader, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=env)
            os.close(reader)
            try:
                os.write(writer, keys)
                out, err = game_run.communicate(timeout=30)
            except subprocess.TimeoutExpired:
                game_run.kill()
                game_run.communicate()
                raise AssertionError(f"the packaged game did not end after {keys!r}")
            finally:
                os.close(writer)
            check(game_run.returncode == 0 and out == b"" and err == b"",
                  f"{keys!r}: status {game_run.returncode}, {out!r} {err!r}")
    print("ok package")


if __name__ == "__main__":
    try:
        main()
    except (AssertionError, subprocess.CalledProcessError) as failure:
        detail = getattr(failure, "stderr", "") or ""
        print(f"FAIL: {failure} {detail}", file=sys.stderr)
        sys.exit(1)
