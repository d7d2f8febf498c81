#!/usr/bin/env bash
# What the page's tests read and never write: the page's test build (the web-test preset:
# Emscripten's run-time assertions, and a key that fails) in build/web-test, and playwright-core
# from the lockfile. CTest runs it once, as the fixture of every test that drives Chromium,
# before any of them starts.
# Usage: tests/console/web/setup.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="$root/build/web-test"
cd "$root"
mkdir -p build
cmake --preset web-test > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build --preset web-test --target quorbel_site -j"$(nproc)"
"$here/npm-install.sh"
