#!/usr/bin/env python3
"""What it costs to have Quorbel: the installed size of the Debian packages each command
installs on a fresh Debian (what the lists in scripts/deps/ pull in, beyond a base system), and
the .deb's own size. Prints its figures as ROW lines (bench/common.py).

Usage: bench/package/package_bench.py [DEB]   (DEB: default, built with scripts/make-deb)

A fresh Debian is taken as what its installer always puts on: the packages of priority required
and important. Sizes are the packages' Installed-Size (KiB) from the package index, each
package's dependencies (Depends, Pre-Depends; no Recommends, as scripts/install-deps installs)
followed to the end, the first alternative of each choice taken.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import common  # noqa: E402

ROOT = common.ROOT


def read_list(name):
    with open(os.path.join(ROOT, "scripts", "deps", f"{name}.txt")) as file:
        return [line.split()[0] for line in file if line.strip() and not line.startswith("#")]


class Index:
    """The package index as apt sees it: for each name, the newest version that comes from a
    repository (not a package installed from elsewhere)."""

    def __init__(self):
        self.records = {}
        self.providers = {}

    def load(self, names):
        names = [n for n in names if n not in self.records]
        if not names:
            return
        out = subprocess.run(["apt-cache", "show"] + names, capture_output=True,
                             text=True).stdout
        for stanza in out.split("\n\n"):
            fields, last = {}, None
            for line in stanza.splitlines():
                if line.startswith(" ") and last:
                    fields[last] += line
                elif ":" in line:
                    last, value = line.split(":", 1)
                    fields[last] = value.strip()
            name = fields.get("Package")
            if name and "Filename" in fields and name not in self.records:
                self.records[name] = fields
        for name in names:
            if name not in self.records:
                self.records[name] = None  # virtual: provided by another package

    def provider(self, virtual):
        if virtual not in self.providers:
            out = subprocess.run(["apt-cache", "showpkg", virtual], capture_output=True,
                                 text=True).stdout
            lines = out.split("Reverse Provides:", 1)[-1].split()
            self.providers[virtual] = lines[0] if lines else None
        return self.providers[virtual]


def closure(index, roots):
    """Every package that installing `roots` brings, with its dependencies."""
    seen, todo = set(), list(roots)
    while todo:
        index.load(todo)
        following = []
        for name in todo:
            record = index.records.get(name)
            if record is None:
                real = index.provider(name)
                if real and real not in seen:
                    following.append(real)
                continue
            if name in seen:
                continue
            seen.add(name)
            for field in ("Pre-Depends", "Depends"):
                for group in record.get(field, "").split(","):
                    first = group.split("|")[0].split("(")[0].split(":")[0].strip()
                    if first and first not in seen:
                        following.append(first)
        todo = following
    return seen


def base_system(index):
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Priority}\n"],
                         capture_output=True, text=True).stdout
    names = [line.split()[0] for line in out.splitlines()
             if line.split()[1:] and line.split()[1] in ("required", "important")]
    return closure(index, names)


def size_kib(index, names):
    return sum(int(index.records[n].get("Installed-Size", 0)) for n in names
               if index.records.get(n))


def mib(kib):
    return f"{kib / 1024:.0f} MiB"


def main():
    deb = sys.argv[1] if len(sys.argv) > 1 else None
    if not deb:
        deb = subprocess.run([os.path.join(ROOT, "scripts", "make-deb")], check=True,
                             capture_output=True, text=True).stdout.split()[-1]
    index = Index()
    base = base_system(index)
    play = closure(index, read_list("play")) - base
    web = closure(index, read_list("web")) - base - play
    everything = closure(index, sum((read_list(n) for n in ("play", "test", "web", "package",
                                                             "bench", "windows")), [])) - base
    common.row("Packages to play (scripts/play), installed size",
               f"{mib(size_kib(index, play))} ({len(play)} packages)",
               f"everything scripts/test installs: {mib(size_kib(index, everything))} "
               f"({len(everything)} packages); the page's toolchain beyond play: "
               f"{mib(size_kib(index, web))}")
    installed = int(subprocess.run(["dpkg-deb", "--field", deb, "Installed-Size"], check=True,
                                   capture_output=True, text=True).stdout)
    depends = subprocess.run(["dpkg-deb", "--field", deb, "Depends"], check=True,
                             capture_output=True, text=True).stdout.strip()
    needed = closure(index, [d.split()[0] for d in depends.split(",")]) - base
    common.row(f"Debian package ({os.path.basename(deb)}), size",
               f"{os.path.getsize(deb) / 1024:.0f} KiB, installed {installed} KiB",
               f"its dependencies beyond a base system: {mib(size_kib(index, needed))} "
               f"({len(needed)} packages)")


if __name__ == "__main__":
    main()
