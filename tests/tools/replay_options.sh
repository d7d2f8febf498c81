#!/usr/bin/env bash
# quorbel-replay: its options, its reports and its errors.
set -uo pipefail
source "$(dirname "$0")/../support/lib.bash" || exit 1
replay="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# Malformed tokens and options: one line on standard error, status 2, nothing run.
for bad in "Upp" "0x1" "0xZZ" "ext:0x" "ext:12" "--clock 25:00:00.00" "--clock 12:00" \
           "--png" "--frobnicate" "ab" "click:640,0" "click:0,480" "click:-1,5" "click:5" \
           "click:5,5x" "click:+5,5" "click:5,,5" "clock:24:00:00.00" "clock:12:00" \
           "--apng" "--frame-ms" "--frame-ms 0" "--frame-ms 65536" "--frame-ms 2.5" \
           "--frame-ms x"; do
  # shellcheck disable=SC2086
  "$replay" --text $bad > "$work/out" 2> "$work/err"; status=$?
  expect_eq "$status" 2 "status for '$bad'"
  expect_eq "$(wc -l < "$work/err")" 2 "error and usage lines for '$bad'"
  [[ -s "$work/out" ]] && fail "output for '$bad'"
done

# No arguments at all: the usage on standard error, status 2, nothing run.
"$replay" > "$work/out" 2> "$work/err"; expect_eq $? 2 "status without arguments"
expect_eq "$(cut -c1-21 "$work/err")" "usage: quorbel-replay" "usage without arguments"
[[ -s "$work/out" ]] && fail "output without arguments"

# --help (or -h): every option and every kind of token, on standard output in 80 columns,
# status 0, nothing run.
"$replay" --help > "$work/help" 2> "$work/err"; expect_eq $? 0 "status of --help"
[[ -s "$work/err" ]] && fail "--help wrote to standard error"
for want in --text --colors --board "--png FILE" "--apng FILE" "--frame-ms MS" \
            "--clock HH:MM:SS.CC" "--keys FILE" --help "Up Down Left Right Enter Esc" 0xNN \
            ext:0xNN click:X,Y clock:HH:MM:SS.CC "Exit status"; do
  grep -qF -- "$want" "$work/help" || fail "--help does not document '$want'"
done
expect_eq "$(awk 'length > 80' "$work/help")" "" "--help lines wider than 80 columns"
"$replay" -h > "$work/h" || fail "status of -h"
cmp -s "$work/h" "$work/help" || fail "-h is not --help"
# A help that cannot be written is an error, not a success.
"$replay" --help > /dev/full 2> "$work/err"; expect_eq $? 2 "status of --help into a full disk"
expect_eq "$(cat "$work/err")" "quorbel-replay: cannot write standard output: No space left on device" \
          "--help into a full disk"

# --text: 30 rows of 80 characters; the title screen as it stands.
"$replay" --text > "$work/title" || fail "title run"
expect_eq "$(wc -l < "$work/title")" 30 "text rows"
expect_eq "$(sed -n 8p "$work/title")" "$(printf '%19s%-61s' '' 'Quorbel - By Korvane')" "title row"
expect_eq "$(sed -n 14p "$work/title")" "$(printf '%19s%-61s' '' '3) Cutsom Mode')" "third menu row"

# --colors: colour digits, "." for empty cells, "#" for the board's pixels.
"$replay" --colors 1 > "$work/colors" || fail "colors run"
expect_eq "$(sed -n 1p "$work/colors" | cut -c1-8)" "#######." "board cells in row 1"
expect_eq "$(sed -n 1p "$work/colors" | cut -c30-38)" "222222222" "'Puzzle 1 ' in green"

# --board: the board as the game describes it, after the text when both are asked for; none on
# the title, no frame on the selection, the frame's cell (from 1) in play.
expect_eq "$("$replay" --board)" "no board" "no board on the title"
expect_eq "$("$replay" --board 1 | tail -2)" $'#.#..\nframe none' "the selection's board"
"$replay" --text --board 1 Enter Down Right Enter > "$work/board" || fail "board run"
expect_eq "$(sed -n 31,36p "$work/board")" $'#####\n.#..#\n..##.\n#.##.\n#.#..\nframe 2 2' \
          "the board after a press"

# Key names in any case, characters, bytes and extended keys.
"$replay" --text 1 RIGHT right ext:0x4D 0x0d dOwN 0x0D > "$work/a" || fail "mixed tokens"
expect_eq "$(sed -n 1p "$work/a" | grep -o "Moves: .*" | sed "s/ *$//")" "Moves:  1" "moves after tokens"

# click:X,Y clicks at a screen pixel, in any case: the first menu line is "1".
"$replay" --text CLICK:152,176 > "$work/clicked" || fail "click token"
"$replay" --text 1 > "$work/typed"
cmp -s "$work/clicked" "$work/typed" || fail "a click on the first menu line is not its digit"

# --keys FILE takes whitespace-separated tokens, in its place among the keys.
printf 'Right\nRight\n  Enter\tDown Enter\n' > "$work/script"
"$replay" --text 1 --keys "$work/script" > "$work/b" || fail "--keys"
"$replay" --text 1 Right Right Enter Down Enter > "$work/c"
cmp -s "$work/b" "$work/c" || fail "--keys differs from the same keys as arguments"
"$replay" --text 1 --keys <(printf 'Right Right\nEnter Down Enter') > "$work/b" || fail "--keys pipe"
cmp -s "$work/b" "$work/c" || fail "--keys from a pipe differs from the same keys as arguments"
# Keys after a script, and two scripts, keep their places.
"$replay" --text 1 --keys <(printf 'Right\n') --keys <(printf ' Right') Enter Down \
  --keys <(printf 'Enter') > "$work/b" || fail "--keys among keys"
cmp -s "$work/b" "$work/c" || fail "scripts among the keys lose their places"

# A script's tokens are read as the game takes them: a bad one ends the run when it is reached,
# with its line and the usage on standard error, status 2 and no report. A token longer than
# any key is cut short in the message.
long_token=$(head -c 100000 /dev/zero | tr '\0' x)
for bad in "Right Enter Upp" "Right $long_token Enter"; do
  printf '%s\n' "$bad" > "$work/bad-script"
  "$replay" --text 1 --keys "$work/bad-script" > "$work/out" 2> "$work/err"; status=$?
  expect_eq "$status" 2 "status for a script with a bad token"
  expect_eq "$(wc -l < "$work/err")" 2 "error and usage lines for a bad token in a script"
  expect_eq "$(head -c 28 "$work/err")" "quorbel-replay: not a key: '" "bad token in a script"
  [[ $(head -1 "$work/err" | wc -c) -lt 80 ]] || fail "the error for a long token is long"
  [[ -s "$work/out" ]] && fail "output for a script with a bad token"
done

# A control byte in a bad token is shown as \xNN: a NUL cut the message short.
printf 'Right En\0ter\033x Enter\n' > "$work/bad-script"
"$replay" --text 1 --keys "$work/bad-script" > "$work/out" 2> "$work/err"; status=$?
expect_eq "$status" 2 "status for a script with a NUL in a token"
expect_eq "$(head -1 "$work/err")" "quorbel-replay: not a key: 'En\x00ter\x1bx'" \
  "the error for a token with a NUL and an Escape"

# A key script that cannot be read, or is neither a regular file nor a pipe: one line and the
# usage on standard error, status 2, nothing run.
mkdir "$work/folder"
for bad in "$work/folder" /dev/null "$work/missing"; do
  "$replay" --text --keys "$bad" 1 > "$work/out" 2> "$work/err"; status=$?
  expect_eq "$status" 2 "status for --keys $bad"
  expect_eq "$(wc -l < "$work/err")" 2 "error and usage lines for --keys $bad"
  grep -qF "'$bad'" "$work/err" || fail "the error names $bad"
  [[ -s "$work/out" ]] && fail "output for --keys $bad"
done

# --png: an 8-bit RGB 640×480 PNG.
"$replay" --png "$work/s.png" 1 Enter || fail "png run"
python3 - "$work/s.png" <<'PY' || fail "png header"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
assert (width, height, depth, kind) == (640, 480, 8, 2), (width, height, depth, kind)
PY
"$replay" --png /nonexistent/dir/x.png 1 2> "$work/err"; expect_eq $? 2 "unwritable png"
"$replay" --apng /nonexistent/dir/x.png 1 2> "$work/err"; expect_eq $? 2 "unwritable apng"
expect_eq "$(cat "$work/err")" \
          "quorbel-replay: cannot write '/nonexistent/dir/x.png': No such file or directory" \
          "the error of an unwritable apng"

# --clock: the same clock always gives the same random board, another clock another one.
"$replay" --clock 12:34:56.78 --png "$work/r1.png" 2 || fail "random 1"
"$replay" --clock 12:34:56.78 --png "$work/r2.png" 2 || fail "random 2"
cmp -s "$work/r1.png" "$work/r2.png" || fail "same clock, different boards"
for clock in 00:00:00.01 07:15:00.00 23:59:59.99; do
  "$replay" --clock $clock --png "$work/r3.png" 2 || fail "random $clock"
  cmp -s "$work/r1.png" "$work/r3.png" || different=1
done
[[ -n "${different:-}" ]] || fail "every clock gave the same board"

# Status: 0 when the keys run out, 0 when the game ends with Q.
"$replay" 1 Enter q Enter; expect_eq $? 0 "Q ends"
"$replay" 1; expect_eq $? 0 "keys ran out"
echo "replay_options: ok"
