#!/usr/bin/env bash
# The page's benchmark: builds build/web's site as shipped and measures it in Debian's Chromium.
# Standard output carries only its ROW lines (bench/common.py); the rest goes to standard error.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
for tool in emcmake node npm chromium; do
  if ! command -v "$tool" > /dev/null; then
    printf 'SKIP\t%s not installed\n' "$tool"
    exit 0
  fi
done
cmake --preset web > /dev/null
cmake --build --preset web --target quorbel_site -j"$(nproc)" >&2
tests/console/web/npm-install.sh
QUORBEL_WEB_DIR="$root/build/web/site" exec node "$root/bench/web/bench.mjs"
