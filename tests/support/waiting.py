"""The window drivers' checks and their one way of waiting: poll for what can be observed,
with a deadline, never sleep a fixed time for the program."""
import time


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(what, attempt, deadline, poll):
    """Calls attempt(reason) until it returns something other than None; fails at the deadline
    with the last reason attempt() left in its `reason` list."""
    end = time.monotonic() + deadline
    reason = []
    while True:
        result = attempt(reason)
        if result is not None:
            return result
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}: {reason[-1] if reason else ''}")
        time.sleep(poll)
