#!/usr/bin/env bash
# The flood of 10 000 keys into the page (flood_web.test.mjs), on the page tests' own build in
# build/web-test, made here as tests/web/run.sh makes it (nothing to do when it is current).
# Usage: flood_web.sh QUORBEL_REPLAY
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build/web-test"
export QUORBEL_REPLAY="$(realpath "$1")"
export QUORBEL_WEB_DIR="$build"
export NODE_PATH=/usr/share/nodejs  # Emscripten's JavaScript tools need Debian's acorn

mkdir -p "$root/build"
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORBEL_WEB_TEST=ON \
  > "$build.flood-configure.log" 2>&1 || { cat "$build.flood-configure.log"; exit 1; }
cmake --build "$build" --target quorbel -j"$(nproc)"
(cd "$root/tests/web" && { [[ -d node_modules/playwright-core ]] || npm ci --no-audit --no-fund; })
exec node --test --test-reporter=spec "$here/flood_web.test.mjs"
