#!/usr/bin/env python3
"""A window opened with --no-record keeps nothing on disk and leaves the record kept alone: a
first window calculates and is killed, leaving its journal; a second one, with --no-record,
calculates too and is killed more than a second later. The journal left by the first is still
there, byte for byte, and no other was written. The journals live in a temporary
XDG_STATE_HOME, never the user's.

usage: xvfb_no_record.py ABAQUIN
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from record_session import Desktop  # noqa: E402
from xvfb_record_after_kill import journals, read, wait_until  # noqa: E402
from xvfb_screenshot import fail  # noqa: E402


def calculate_and_kill(desk, arguments, line, wait_for=None):
    process, window = desk.start(arguments=arguments)
    desk.send(window, ("type", line))
    desk.send(window, ("key", "Enter"))
    if wait_for is not None and not wait_until(wait_for):
        fail("the calculation %r never reached a journal" % line)
    # Longer than a kept window takes to put a calculation on disk.
    time.sleep(1.5)
    desk.kill(process)


def main():
    if len(sys.argv) != 2:
        fail(__doc__)
    desk = Desktop(sys.argv[1])
    state = desk.state
    try:
        calculate_and_kill(desk, (), "12+30",
                           lambda: any(b"= 42.00" in read(p) for p in journals(state)))
        kept = {path: read(path) for path in journals(state)}
        if len(kept) != 1:
            fail("the first window left %d journals" % len(kept))

        calculate_and_kill(desk, ("--no-record",), "5x5")
        now = {path: read(path) for path in journals(state)}
        if now != kept:
            fail("a window with --no-record changed the journals: %r" % sorted(now))
        written = sorted(os.listdir(os.path.join(state, "abaquin")))
        if any(b"25.00" in read(os.path.join(state, "abaquin", name)) for name in written):
            fail("a window with --no-record wrote its calculation to disk")
    finally:
        desk.close()
    print("--no-record kept nothing and left the kept record alone")


if __name__ == "__main__":
    main()
