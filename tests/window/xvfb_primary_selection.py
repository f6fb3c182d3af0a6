#!/usr/bin/env python3
"""Runs the window tests named for the X primary selection again on a virtual X display, on Qt's
X platform: the offscreen platform the window tests run on has no primary selection, so there
they check only what the fields show selected. Here the primary selection must exist, and hold
the same.

usage: xvfb_primary_selection.py WINDOW_TESTS
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_screenshot import fail, start_xvfb  # noqa: E402


def main():
    if len(sys.argv) != 2:
        fail("usage: xvfb_primary_selection.py WINDOW_TESTS")
    xvfb, env = start_xvfb()
    # The tests fail, rather than pass quietly, where they find no primary selection.
    env["ABAQUIN_TEST_PRIMARY"] = "1"
    try:
        done = subprocess.run(
            [sys.argv[1], "-platform", "xcb", "--gtest_filter=*PrimarySelection*"],
            env=env,
            capture_output=True,
            text=True,
            timeout=120,
        )
    finally:
        xvfb.kill()
        xvfb.wait()
    sys.stdout.write(done.stdout)
    sys.stderr.write(done.stderr)
    if done.returncode != 0:
        fail("the tests failed on the X display")
    # A renamed test would leave the filter matching nothing, and the run passing on nothing.
    ran = re.search(r"\[  PASSED  \] (\d+) test", done.stdout)
    if ran is None or int(ran.group(1)) == 0:
        fail("no test of the primary selection ran")


if __name__ == "__main__":
    main()
