#!/bin/sh
# Debian's Chromium as the page tests start it: the kernel kills it when the node process that
# started it dies, however that process ends (playwright-core closes it on every other path).
exec setpriv --pdeathsig KILL -- "${QUORBEL_CHROMIUM:-/usr/bin/chromium}" "$@"
