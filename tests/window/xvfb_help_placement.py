#!/usr/bin/env python3
"""Starts the calculator on a virtual X display under a real window manager (Openbox), clicks its
"Aide" button and checks the help page's window: it appears beside the calculator without
covering it, wholly on the screen, is not kept above other windows, and Escape and Ctrl+W close
it.

usage: xvfb_help_placement.py ABAQUIN
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_screenshot import CAPTION, DIALOG, fail, start_xvfb  # noqa: E402

HELP_CAPTION = "Aide du Abaquin"
HELP_BUTTON = (153, 37, 17, 11)  # dialog units
SCREEN = (1280, 1024)


def run(env, *command):
    done = subprocess.run(list(command), env=env, capture_output=True, text=True, timeout=20)
    return done.returncode, done.stdout


def find_window(env, caption, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        code, out = run(env, "xdotool", "search", "--onlyvisible", "--name", "^%s$" % caption)
        if code == 0 and out.split():
            return out.split()[0]
        time.sleep(0.1)
    return None


def frame_of(env, window):
    """The window's frame on the screen, (left, top, right, bottom), decorations included."""
    code, out = run(env, "xwininfo", "-id", window, "-frame")
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    if code != 0 or "Absolute upper-left X" not in values:
        fail("no geometry for window %s" % window)
    left = int(values["Absolute upper-left X"])
    top = int(values["Absolute upper-left Y"])
    return left, top, left + int(values["Width"]), top + int(values["Height"])


def client_size(env, window):
    code, out = run(env, "xwininfo", "-id", window)
    values = dict(line.strip().partition(":")[::2] for line in out.splitlines() if ":" in line)
    return int(values["Width"]), int(values["Height"])


def overlap(a, b):
    return max(0, min(a[2], b[2]) - max(a[0], b[0])) * max(0, min(a[3], b[3]) - max(a[1], b[1]))


def open_help(env, calculator):
    width, height = client_size(env, calculator)
    x = int((HELP_BUTTON[0] + HELP_BUTTON[2] / 2) * width / DIALOG[0])
    y = int((HELP_BUTTON[1] + HELP_BUTTON[3] / 2) * height / DIALOG[1])
    run(env, "xdotool", "mousemove", "--window", calculator, str(x), str(y), "click", "1")
    return find_window(env, HELP_CAPTION)


def closes_with(env, page, keys):
    run(env, "xdotool", "windowactivate", "--sync", page)
    run(env, "xdotool", "key", "--window", page, "--clearmodifiers", keys)
    deadline = time.time() + 5
    while time.time() < deadline:
        if find_window(env, HELP_CAPTION, timeout=0.2) is None:
            return True
    return False


def main():
    # The window keeps its record and its one setting under these folders: the run's own,
    # never the user's.
    for variable in ("XDG_STATE_HOME", "XDG_CONFIG_HOME"):
        os.environ[variable] = tempfile.mkdtemp(prefix="abaquin-test-")
    if len(sys.argv) != 2:
        fail(__doc__)
    for tool in ("Xvfb", "xdotool", "xwininfo", "xprop", "openbox"):
        if shutil.which(tool) is None:
            fail(tool + " is not installed (make setup installs it)")
    xvfb, env = start_xvfb("%dx%d" % SCREEN)
    started = []
    problems = []
    try:
        started.append(
            subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        )
        time.sleep(1.0)
        started.append(
            subprocess.Popen([sys.argv[1]], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        )
        calculator = find_window(env, CAPTION, timeout=20)
        if calculator is None:
            fail("no window titled %r appeared" % CAPTION)
        # The page is placed beside the calculator's frame, which the window manager draws and
        # then tells the program about; a person clicks "Aide" on a framed window.
        deadline = time.time() + 20
        while time.time() < deadline:
            _, extents = run(env, "xprop", "-id", calculator, "_NET_FRAME_EXTENTS")
            if "=" in extents:
                break
            time.sleep(0.1)
        time.sleep(1.0)

        page = open_help(env, calculator)
        if page is None:
            fail("the help page did not open")
        # The window manager maps the page and then moves it where the calculator asks; on a
        # busy machine that can take a while, so the frames are read again until the page has
        # left the calculator or the time is up.
        deadline = time.time() + 10
        while True:
            calc_frame, page_frame = frame_of(env, calculator), frame_of(env, page)
            on_screen = (page_frame[0] >= 0 and page_frame[1] >= 0 and
                         page_frame[2] <= SCREEN[0] and page_frame[3] <= SCREEN[1])
            if (overlap(calc_frame, page_frame) == 0 and on_screen) or time.time() > deadline:
                break
            time.sleep(0.2)
        if overlap(calc_frame, page_frame) > 0:
            problems.append("the help page %r covers the calculator %r" % (page_frame, calc_frame))
        if page_frame[0] < 0 or page_frame[1] < 0 or page_frame[2] > SCREEN[0] or page_frame[3] > SCREEN[1]:
            problems.append("the help page %r is not wholly on the screen" % (page_frame,))
        _, state = run(env, "xprop", "-id", page, "_NET_WM_STATE")
        if "_NET_WM_STATE_ABOVE" in state:
            problems.append("the help page is kept above other windows")
        if not closes_with(env, page, "Escape"):
            problems.append("Escape does not close the help page")
        page = open_help(env, calculator)
        if page is None:
            problems.append("the help page did not open again")
        elif not closes_with(env, page, "ctrl+w"):
            problems.append("Ctrl+W does not close the help page")
    finally:
        for process in reversed(started):
            if process.poll() is None:
                process.kill()
                process.wait()
        xvfb.terminate()
        xvfb.wait()
    if problems:
        fail("; ".join(problems))
    print("xvfb test: the help page opens beside the calculator and closes with Escape and Ctrl+W")


if __name__ == "__main__":
    main()
