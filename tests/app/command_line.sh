#!/usr/bin/env bash
# quorbel's command line: --help (or -h) and --version answer and end without starting the
# game, --lines alone starts it in lines (line_cases.py plays it); any other argument is one
# line on standard error naming --help, and status 2.
set -uo pipefail
source "$(dirname "$0")/../support/lib.bash" || exit 1
quorbel="$1" version="$2"
unset DISPLAY WAYLAND_DISPLAY
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# Standard input is a pipe that stays open (this script holds its write end): a program that
# started the game instead would wait for keys until the timeout.
mkfifo "$work/keys"
exec 3<> "$work/keys"
run() { timeout 20 "$quorbel" "$@" < "$work/keys" > "$work/out" 2> "$work/err"; }

run --help; expect_eq $? 0 "status of --help"
[[ -s "$work/err" ]] && fail "--help wrote to standard error: $(cat "$work/err")"
# What the usage must tell: each screen's keys, each presenter and its way out, the statuses.
for want in "usage: quorbel" "title " "selection " "editor " "play " "Q quits" "Escape restarts" \
            "a window" "the terminal" "headless" "closing it quits" "Ctrl+C twice quits" \
            "env -u DISPLAY -u WAYLAND_DISPLAY" "Exit status: 0" "1 after a" "2 for a bad" \
            "writes no files" "A click or a tap" "--lines" "TERM=dumb" \
            "Row 1: lit dark lit lit dark" "Frame: row 1, column 1" "--record FILE" \
            "clock:HH:MM:SS.CC"; do
  grep -qF -- "$want" "$work/out" || fail "--help does not say '$want'"
done
expect_eq "$(awk 'length > 80' "$work/out")" "" "usage lines wider than 80 columns"
cp "$work/out" "$work/help"
run -h; expect_eq $? 0 "status of -h"
cmp -s "$work/out" "$work/help" || fail "-h is not --help"

run --version; expect_eq $? 0 "status of --version"
expect_eq "$(cat "$work/out")" "quorbel $version" "--version"

# An answer that cannot be written (a full disk) is a failure, said in one line.
for option in --help --version; do
  timeout 20 "$quorbel" "$option" < "$work/keys" > /dev/full 2> "$work/err"; status=$?
  expect_eq "$status" 1 "status of $option into a full disk"
  expect_eq "$(cat "$work/err")" "quorbel: cannot write standard output: No space left on device" \
            "$option into a full disk"
done

for bad in -H --helpx help x "" "--help extra" "--version --help" "--version x" -- - \
           "--lines extra" "--lines --lines" "--help --lines" --line \
           --record "--record $work/r.keys extra" "--help --record" \
           "--record $work/r.keys --record $work/s.keys" "--lines --record"; do
  # shellcheck disable=SC2086
  if [[ "$bad" == *" "* ]]; then run $bad; else run "$bad"; fi
  status=$?
  expect_eq "$status" 2 "status for [$bad]"
  expect_eq "$(wc -l < "$work/err")" 1 "error lines for [$bad]"
  grep -q -- "--help" "$work/err" || fail "the error for [$bad] does not name --help"
  [[ -s "$work/out" ]] && fail "output for [$bad]"
done
[[ -e "$work/r.keys" ]] && fail "a record was made for a bad command line"
echo "command_line: ok"
