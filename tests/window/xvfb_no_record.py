#!/usr/bin/env python3
"""A window opened with --no-record keeps nothing on disk and leaves the record kept alone: a
first window calculates and is killed, leaving its journal; a second one, with --no-record,
calculates too and is killed more than a second later. The journal left by the first is still
there, byte for byte, and no other was written. The journals live in a temporary
XDG_STATE_HOME, never the user's.

usage: xvfb_no_record.py ABAQUIN
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_screenshot import CAPTION, fail, start_xvfb  # noqa: E402
from xvfb_help_placement import find_window, run  # noqa: E402
from xvfb_record_after_kill import journals, read, wait_until  # noqa: E402


def calculate_and_kill(arguments, env, line, wait_for=None):
    process = subprocess.Popen(arguments, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = find_window(env, CAPTION, timeout=20)
        if window is None:
            fail("no window titled %r appeared" % CAPTION)
        run(env, "xdotool", "windowactivate", "--sync", window)
        time.sleep(0.5)
        run(env, "xdotool", "type", "--delay", "50", line)
        run(env, "xdotool", "key", "Return")
        if wait_for is not None and not wait_until(wait_for):
            fail("the calculation %r never reached a journal" % line)
        # Longer than a kept window takes to put a calculation on disk.
        time.sleep(1.5)
    finally:
        process.send_signal(signal.SIGKILL)
        process.wait()


def main():
    if len(sys.argv) != 2:
        fail(__doc__)
    for tool in ("Xvfb", "xdotool", "openbox"):
        if shutil.which(tool) is None:
            fail(tool + " is not installed (make setup installs it)")
    program = sys.argv[1]
    xvfb, env = start_xvfb()
    scratch = tempfile.mkdtemp(prefix="abaquin-no-record-")
    env["XDG_STATE_HOME"] = os.path.join(scratch, "state")
    env["XDG_CONFIG_HOME"] = os.path.join(scratch, "config")
    state = env["XDG_STATE_HOME"]
    openbox = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        calculate_and_kill([program], env, "12+30",
                           lambda: any(b"= 42.00" in read(p) for p in journals(state)))
        kept = {path: read(path) for path in journals(state)}
        if len(kept) != 1:
            fail("the first window left %d journals" % len(kept))

        calculate_and_kill([program, "--no-record"], env, "5x5")
        now = {path: read(path) for path in journals(state)}
        if now != kept:
            fail("a window with --no-record changed the journals: %r" % sorted(now))
        written = sorted(os.listdir(os.path.join(state, "abaquin")))
        if any(b"25.00" in read(os.path.join(state, "abaquin", name)) for name in written):
            fail("a window with --no-record wrote its calculation to disk")
    finally:
        openbox.kill()
        openbox.wait()
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    print("--no-record kept nothing and left the kept record alone")


if __name__ == "__main__":
    main()
