#!/usr/bin/env bash
# Installs the page tests' npm packages from the lockfile unless node_modules already holds the
# locked playwright-core: a pin moved on must not leave the old one in use. The page tests, the
# page's benchmark and the screenshots all drive Chromium through it. npm's output goes to
# standard error, so that a caller's standard output stays its own.
set -euo pipefail
cd "$(dirname "$0")"
locked="$(node -p 'require("./package-lock.json").packages["node_modules/playwright-core"].version')"
installed="$(node -p 'try { require("./node_modules/playwright-core/package.json").version } catch { "" }')"
[[ "$installed" == "$locked" ]] || npm ci --no-audit --no-fund >&2
