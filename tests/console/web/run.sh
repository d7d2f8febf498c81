#!/usr/bin/env bash
# The page's tests in Debian's Chromium, on the site of build/web-test (the page tests unless
# test files are given). With --setup it first builds that site and installs playwright-core
# (setup.sh), as a person running the tests by hand wants; CTest runs setup.sh once, as a
# fixture, and then the tests, which only read what it made.
# Usage: tests/console/web/run.sh [--setup] [QUORBEL_REPLAY [TEST_FILE...]]
#        (QUORBEL_REPLAY: the native replay tool; default build/release/quorbel-replay)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
if [[ "${1:-}" == --setup ]]; then
  shift
  "$here/setup.sh"
fi
export QUORBEL_REPLAY="$(realpath "${1:-$root/build/release/quorbel-replay}")"
tests=("${@:2}")
for i in "${!tests[@]}"; do tests[i]="$(realpath "${tests[i]}")"; done
[[ ${#tests[@]} -eq 0 ]] &&
  tests=("$here"/{screens,page,pointing,phone,reading,recording,loading,offline,server}.test.mjs)
export QUORBEL_WEB_DIR="$root/build/web-test/site"
cd "$here"
exec node --test --test-reporter=spec "${tests[@]}"
