# Shared by the command-line tests: fail with a message, compare values.
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_eq() { [[ "$1" == "$2" ]] || fail "$3: got [$1], want [$2]"; }
