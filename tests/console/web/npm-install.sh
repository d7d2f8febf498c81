#!/usr/bin/env bash
# Installs the page tests' npm packages from the lockfile unless node_modules already holds each
# locked package at its locked version: a pin moved on must not leave the old one in use. The
# page tests, the page's benchmark and the screenshots all drive Chromium through
# playwright-core; the page tests check what screen readers read with axe-core. npm's output
# goes to standard error, so that a caller's standard output stays its own.
set -euo pipefail
cd "$(dirname "$0")"
node -e '
  const { packages } = require("./package-lock.json");
  for (const [where, { version }] of Object.entries(packages)) {
    if (!where) continue;
    let installed = "";
    try { installed = require(`./${where}/package.json`).version; } catch {}
    if (installed !== version) process.exit(1);
  }' || npm ci --no-audit --no-fund >&2
