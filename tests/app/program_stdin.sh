#!/usr/bin/env bash
# The real program with standard input from a pipe, a file and /dev/null.
set -uo pipefail
source "$(dirname "$0")/../support/lib.bash" || exit 1
quorbel="$1"
unset DISPLAY WAYLAND_DISPLAY

printf 'xyz' | "$quorbel" > /dev/null; expect_eq $? 0 "end of piped input at the title"
printf '1\r\r\x1bq' | "$quorbel" > /dev/null; expect_eq $? 0 "Q in play"
printf '3\r\x1b\rQ trailing bytes never read' | "$quorbel" > /dev/null; expect_eq $? 0 "Q in play"
"$quorbel" < /dev/null > /dev/null; expect_eq $? 0 "empty input"
keys=$(mktemp); trap 'rm -f "$keys"' EXIT
printf '2\r\r\r' > "$keys"
"$quorbel" < "$keys" > /dev/null; expect_eq $? 0 "keys from a regular file"
# Nothing is written to standard output or standard error by a normal run.
out=$(printf '1\rq' | "$quorbel" 2>&1); expect_eq "$out" "" "output of a normal run"
echo "program_stdin: ok"
