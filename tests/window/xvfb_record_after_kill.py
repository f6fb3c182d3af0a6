#!/usr/bin/env python3
"""Starts the calculator on a virtual X display under Openbox, calculates on the keyboard, waits
more than a second and kills it with SIGKILL; then starts it again and checks that the new
window took the record back: the killed window's journal is gone, and the new window's journal
holds the calculation, ended as a restored tape is ended. The journals live in a temporary
XDG_STATE_HOME, never the user's.

usage: xvfb_record_after_kill.py ABAQUIN
"""
import glob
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


def journals(state):
    return sorted(glob.glob(os.path.join(state, "abaquin", "record-*.journal")))


def read(path):
    with open(path, "rb") as file:
        return file.read()


def wait_until(done, timeout=10):
    deadline = time.time() + timeout
    while not done() and time.time() < deadline:
        time.sleep(0.1)
    return done()


def start(program, env):
    process = subprocess.Popen(
        [program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
    )
    window = find_window(env, CAPTION, timeout=20)
    if window is None:
        process.kill()
        fail("no window titled %r appeared" % CAPTION)
    return process, window


def main():
    if len(sys.argv) != 2:
        fail(__doc__)
    for tool in ("Xvfb", "xdotool", "openbox"):
        if shutil.which(tool) is None:
            fail(tool + " is not installed (make setup installs it)")
    xvfb, env = start_xvfb()
    scratch = tempfile.mkdtemp(prefix="abaquin-kill-")
    env["XDG_STATE_HOME"] = os.path.join(scratch, "state")
    env["XDG_CONFIG_HOME"] = os.path.join(scratch, "config")
    started = []
    try:
        started.append(
            subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        )
        time.sleep(1.0)
        first, window = start(sys.argv[1], env)
        started.append(first)
        run(env, "xdotool", "windowactivate", "--sync", window)
        time.sleep(0.5)
        run(env, "xdotool", "type", "--delay", "50", "12+30")
        run(env, "xdotool", "key", "Return")
        state = env["XDG_STATE_HOME"]
        if not wait_until(lambda: any(b"= 42.00" in read(p) for p in journals(state))):
            fail("the calculation never reached a journal")
        time.sleep(1.5)
        first.send_signal(signal.SIGKILL)
        first.wait()
        left = journals(state)
        if len(left) != 1:
            fail("the killed window left %d journals" % len(left))

        second, _ = start(sys.argv[1], env)
        started.append(second)
        # The new window writes the record into its own journal, then removes the old one.
        if not wait_until(lambda: not os.path.exists(left[0])):
            fail("the killed window's journal was never taken back")
        now = journals(state)
        if len(now) != 1:
            fail("%d journals after the restart, expected the new window's alone" % len(now))
        held = read(now[0])
        if b"= 42.00] \r\n" not in held:
            fail("the new window's journal does not hold the restored record: %r" % held[-200:])
    finally:
        for process in reversed(started):
            if process.poll() is None:
                process.kill()
                process.wait()
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    print("the record came back after SIGKILL")


if __name__ == "__main__":
    main()
