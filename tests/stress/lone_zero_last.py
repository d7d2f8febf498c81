"""A lone byte 0 as the last byte of piped input, on every screen: the run ends normally."""
import sys

from stress_lib import expect_eq, run_piped

quorbel = sys.argv[1]
# The keys that lead to each screen, then the first byte of an extended key and nothing more.
screens = {
    "title": b"",
    "selection": b"1\x00M",
    "random play": b"2\r",
    "editor": b"3\r\x00P",
    "normal play": b"1\r\r\x1b",
    "custom play": b"3\r\x1b\r",
}
for name, keys in screens.items():
    result = run_piped(quorbel, keys + b"\x00", timeout=60)
    expect_eq(result.returncode, 0, f"status, {name}")
    expect_eq(result.stdout + result.stderr, b"", f"output, {name}")
print("lone_zero_last: ok")
