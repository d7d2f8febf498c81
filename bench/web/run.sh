#!/usr/bin/env bash
# The page's benchmark: builds build/web as shipped and measures it in Debian's Chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
export NODE_PATH=/usr/share/nodejs  # Emscripten's JavaScript tools need Debian's acorn
emcmake cmake -S "$root" -B "$root/build/web" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$root/build/web" --target quorbel -j"$(nproc)"
[[ -d "$root/tests/web/node_modules/playwright-core" ]] || (cd "$root/tests/web" && npm ci --no-audit --no-fund)
QUORBEL_WEB_DIR="$root/build/web" exec node "$root/bench/web/bench.mjs"
