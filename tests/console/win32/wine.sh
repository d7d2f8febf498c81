#!/usr/bin/env bash
# Wine for the Windows build's tests: one private prefix per test run, under the build folder,
# and a wine server that ends with each test that used it.
# Usage: wine.sh create PREFIX | run PREFIX PROGRAM.exe [ARG...] | stop PREFIX
set -uo pipefail
what="$1" prefix="$2"
shift 2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No display: a wine server started without one would break the windows of the window tests,
# and a prefix made without one shows no dialogs.
unset DISPLAY WAYLAND_DISPLAY
case "$what" in
  create)
    wineserver -k 2> /dev/null
    rm -rf "$prefix"
    wineboot -i > /dev/null 2>&1
    status=$?
    wineserver -k 2> /dev/null
    exit $status
    ;;
  run)  # CMake's cross-compiling emulator for the unit tests
    trap 'wineserver -k 2> /dev/null' EXIT
    wine "$@"
    ;;
  stop)
    wineserver -k 2> /dev/null
    exit 0
    ;;
  *)
    echo "usage: wine.sh create|run|stop PREFIX ..." >&2
    exit 2
    ;;
esac
