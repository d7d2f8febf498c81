#!/usr/bin/env python3
"""Every program, library and data file that the build and the tests found comes from a Debian
package named in the lists that scripts/test installs, as dpkg itself says (`dpkg -S`): nothing
is used only because this machine happens to have it.

Usage: deps_test.py SOURCE_DIR REQUIRED_PACKAGES_TXT
"""

import os
import subprocess
import sys

# what scripts/test installs
TEST_LISTS = ["play", "test", "web", "package", "bench", "screenshots", "windows"]


def read_list(source, name):
    with open(os.path.join(source, "scripts", "deps", f"{name}.txt")) as file:
        return {line.split()[0] for line in file if line.strip() and not line.startswith("#")}


def installed_packages():
    """Installed package -> (what it depends on, what it provides), names only."""
    out = subprocess.run(["dpkg-query", "-W", "-f",
                          "${Package}\t${db:Status-Status}\t${Pre-Depends}, ${Depends}\t"
                          "${Provides}\n"], check=True, capture_output=True, text=True).stdout
    packages = {}
    for line in out.splitlines():
        name, status, depends, provides = line.split("\t")
        if status != "installed":
            continue

        def names(field):
            return {item.split()[0].split(":")[0] for item in field.replace("|", ",").split(",")
                    if item.strip()}
        packages[name] = (names(depends), names(provides))
    return packages


def brought_by(package, packages):
    """The packages that installing `package` puts on the system: itself or a provider, and
    everything they depend on."""
    seen, todo = set(), [package]
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        providers = [p for p, (_, provides) in packages.items() if name in provides]
        for real in ([name] if name in packages else []) + providers:
            seen.add(real)
            todo += packages[real][0]
    return seen


def owner(path):
    """The package dpkg lists for the file, by its real path; under /usr or, on a merged /usr
    (where /lib is /usr/lib), as the package put it in /lib or /bin."""
    real = os.path.realpath(path)
    for candidate in [real, real[len("/usr"):] if real.startswith("/usr/") else None, path]:
        if not candidate:
            continue
        done = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        if done.returncode == 0:
            return done.stdout.split(":")[0].split(",")[0].strip()
    return None


def main():
    source, required = sys.argv[1:3]
    listed = set().union(*(read_list(source, name) for name in TEST_LISTS))
    packages = installed_packages()
    problems = []
    with open(required) as file:
        entries = [line.rstrip("\n").split("|") for line in file if line.strip()]
    for package, path, what in entries:
        if package not in listed:
            problems.append(f"{what}: {package} is in none of {TEST_LISTS}")
        found_owner = owner(path)
        if found_owner is None:
            problems.append(f"{what}: {path} belongs to no Debian package")
        elif found_owner not in brought_by(package, packages):
            problems.append(f"{what}: {path} comes from {found_owner}, which {package} does "
                            "not bring")
    if problems:
        print("FAIL:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1
    print(f"ok deps: {len(entries)} programs, libraries and files from listed packages")
    return 0


if __name__ == "__main__":
    sys.exit(main())
