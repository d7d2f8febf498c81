#!/usr/bin/env bash
# The page's tests in Debian's Chromium: builds the page's test build (the web-test preset:
# Emscripten's run-time assertions, and a key that fails) into build/web-test, installs
# playwright-core from the lockfile unless it is there, and runs the tests (the page tests unless test
# files are given).
# Usage: tests/console/web/run.sh [QUORBEL_REPLAY [TEST_FILE...]]
#        (QUORBEL_REPLAY: the native replay tool; default build/release/quorbel-replay)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="$root/build/web-test"
export QUORBEL_REPLAY="$(realpath "${1:-$root/build/release/quorbel-replay}")"
tests=("${@:2}")
for i in "${!tests[@]}"; do tests[i]="$(realpath "${tests[i]}")"; done
[[ ${#tests[@]} -eq 0 ]] && tests=("$here"/{screens,page,pointing,phone,loading,offline,server}.test.mjs)
export QUORBEL_WEB_DIR="$build/site"

cd "$root"
mkdir -p build
cmake --preset web-test > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build --preset web-test --target quorbel_site -j"$(nproc)"

cd "$here"
./npm-install.sh
exec node --test --test-reporter=spec "${tests[@]}"
