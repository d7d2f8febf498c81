#!/usr/bin/env bash
# The page's benchmark: builds build/web as shipped and measures it in Debian's Chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
cmake --preset web > /dev/null
cmake --build --preset web --target quorbel -j"$(nproc)"
web_tests="$root/tests/console/web"
[[ -d "$web_tests/node_modules/playwright-core" ]] || (cd "$web_tests" && npm ci --no-audit --no-fund)
QUORBEL_WEB_DIR="$root/build/web" exec node "$root/bench/web/bench.mjs"
