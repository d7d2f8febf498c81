"""The one way the test drivers, the benchmarks and the screenshot tool wait: poll for what can
be observed until a deadline, never sleep a fixed time for the program. The deadline guards
against a hang; it measures nothing (speed goals live in bench/)."""
import os
import time

# Seconds for any one expected state where the caller names none; longer on a slow machine
# through QUORBEL_TEST_DEADLINE.
DEADLINE = float(os.environ.get("QUORBEL_TEST_DEADLINE", "20"))


class Failure(AssertionError):
    """A check that failed or a wait that timed out, with what was expected."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(what, attempt, deadline=DEADLINE, step=0.01):
    """Calls attempt(reason) every `step` seconds until it returns something other than None,
    and returns that; fails at the deadline with the last reason attempt() left in its `reason`
    list."""
    end = time.monotonic() + deadline
    reason = []
    while True:
        result = attempt(reason)
        if result is not None:
            return result
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}" + (f": {reason[-1]}" if reason else ""))
        time.sleep(step)


def wait_for(what, predicate, deadline=DEADLINE, step=0.01):
    """predicate()'s first true value, polled every `step` seconds (wait_until's way)."""
    return wait_until(what, lambda reason: predicate() or None, deadline, step)
