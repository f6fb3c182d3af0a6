#!/usr/bin/env python3
"""The window under a Wayland compositor: weston with its headless back end and its desktop
shell, on a plain background. Checks that

- the calculator's first frame reaches the screen: a screenshot of the compositor's output shows
  the calculator, as the Xvfb screenshot test checks it, inside Qt's own title bar;
- the window tells the compositor it has one size only (its minimum and maximum sizes are its
  size), which is what a compositor's own title bar goes by to offer no maximize button. Qt's
  title bar (its "bradient" decoration, as of Qt 6.4) draws one whatever the window says, so
  the screenshot's title bar is not checked for it;
- an event script played on the real widgets there prints what abaquin-cli prints.

It exits 77 (skipped) when weston is missing, the one thing that can be; `make setup-test`
installs it.

usage: weston_window.py ABAQUIN SCRIPT_CHECK ABAQUIN_CLI SCRIPT EXPECTED [PNG]
       (PNG: where to keep the screenshot)
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_screenshot import look_problems, write_png  # noqa: E402

SKIPPED = 77
# The desktop's colour, which no pixel of the window has, and the output's size.
BACKGROUND = (0x20, 0x60, 0x40)
OUTPUT = (800, 600)
# The frame Qt's Wayland title bar draws around the window: left, top, right, bottom.
FRAME = (3, 30, 3, 3)


def fail(message):
    print("weston test: " + message, file=sys.stderr)
    sys.exit(1)


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG as rows of (r, g, b)."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        payload = data[at + 8 : at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", payload)
        elif kind == b"IDAT":
            idat += payload
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        fail("unexpected PNG format in " + path)
    channels = 4 if colour == 6 else 3
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + best) & 0xFF
        rows.append([tuple(line[x * channels : x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def start_weston(env, runtime, socket):
    """Weston on the headless back end, drawing with pixman so that screenshots show the
    windows, with the screenshooter allowed (--debug) and no panel."""
    config = os.path.join(runtime, "weston.ini")
    with open(config, "w") as out:
        out.write(
            "[shell]\nbackground-color=0xff%02x%02x%02x\npanel-position=none\n" % BACKGROUND
        )
    log = open(os.path.join(runtime, "weston.log"), "w")
    weston = subprocess.Popen(
        [
            "weston",
            "--backend=headless-backend.so",
            "--use-pixman",
            "--width=%d" % OUTPUT[0],
            "--height=%d" % OUTPUT[1],
            "--socket=" + socket,
            "--config=" + config,
            "--idle-time=0",
            "--debug",
        ],
        env=env,
        stdout=log,
        stderr=subprocess.STDOUT,
    )
    deadline = time.time() + 10
    while not os.path.exists(os.path.join(runtime, socket)):
        if time.time() > deadline or weston.poll() is not None:
            weston.kill()
            fail("weston did not start:\n" + open(log.name).read())
        time.sleep(0.05)
    return weston


def screenshot(env, folder):
    """The compositor's output as rows of pixels, or None when the shot failed."""
    for old in os.listdir(folder):
        if old.startswith("wayland-screenshot"):
            os.remove(os.path.join(folder, old))
    shot = subprocess.run(
        ["weston-screenshooter"], env=env, cwd=folder, capture_output=True, timeout=10
    )
    taken = [name for name in os.listdir(folder) if name.startswith("wayland-screenshot")]
    if shot.returncode != 0 or not taken:
        return None
    return read_png(os.path.join(folder, taken[0]))


def window_box(width, height, rows):
    """The box (left, top, right, bottom) of the pixels that are not the desktop's."""
    xs, ys = [], []
    for y in range(height):
        row = rows[y]
        columns = [x for x in range(width) if row[x] != BACKGROUND]
        if columns:
            xs += (columns[0], columns[-1])
            ys.append(y)
    if not ys:
        return None
    return min(xs), ys[0], max(xs) + 1, ys[-1] + 1


def client_area(box, rows):
    """The window's own pixels inside the title bar's frame: width, height, rows."""
    left, top, right, bottom = box
    width = right - left - FRAME[0] - FRAME[2]
    height = bottom - top - FRAME[1] - FRAME[3]
    area = [
        row[left + FRAME[0] : right - FRAME[2]] for row in rows[top + FRAME[1] : bottom - FRAME[3]]
    ]
    return width, height, area


def first_frame(env, shots, calculator, log_path):
    """Waits until the calculator shows on the compositor's output: its frame's box and the
    screenshot. Fails with what was wrong in the last screenshot when it does not come."""
    deadline = time.time() + 20
    problems = ["no screenshot could be taken"]
    while time.time() < deadline:
        if calculator.poll() is not None:
            with open(log_path, "rb") as log:
                said = log.read().decode(errors="replace")[-3000:]
            fail("the calculator ended with status %d:\n%s" % (calculator.returncode, said))
        shot = screenshot(env, shots)
        if shot is not None:
            width, height, rows = shot
            box = window_box(width, height, rows)
            # The desktop is drawn first, then the window on it.
            if rows[0][0] != BACKGROUND or box is None:
                problems = ["no window on the desktop"]
            else:
                problems = look_problems(*client_area(box, rows))
                if not problems:
                    return box, shot
        time.sleep(0.2)
    fail("the calculator's window did not show: " + "; ".join(problems))


def fixed_size_told(protocol_log):
    """The minimum and maximum sizes the window gave its xdg_toplevel, the last of each."""
    sizes = {}
    for line in protocol_log.splitlines():
        found = re.search(r"-> xdg_toplevel@\d+\.set_(min|max)_size\((\d+), (\d+)\)", line)
        if found:
            sizes[found.group(1)] = (int(found.group(2)), int(found.group(3)))
    return sizes.get("min"), sizes.get("max")


def main():
    if len(sys.argv) not in (6, 7):
        fail(__doc__)
    program, script_check, cli, script, expected = sys.argv[1:6]
    if shutil.which("weston") is None:
        print("weston test: skipped: weston is not installed (make setup-test installs it)")
        sys.exit(SKIPPED)
    if shutil.which("weston-screenshooter") is None:
        fail("weston-screenshooter is missing: the weston package is incomplete")

    # The compositor's socket, the window's record and its one setting: the run's own folders.
    scratch = tempfile.mkdtemp(prefix="abaquin-weston-")
    runtime = os.path.join(scratch, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="wayland")
    for variable in ("XDG_STATE_HOME", "XDG_CONFIG_HOME"):
        env[variable] = os.path.join(scratch, variable.lower())
        os.mkdir(env[variable])
    env.pop("DISPLAY", None)
    socket = "abaquin-test-%d" % os.getpid()
    env["WAYLAND_DISPLAY"] = socket

    weston = start_weston(env, runtime, socket)
    calculator = None
    try:
        # The window as a user opens it, its Wayland requests logged.
        log_path = os.path.join(scratch, "protocol.log")
        with open(log_path, "wb") as log:
            calculator = subprocess.Popen(
                [program], env=dict(env, WAYLAND_DEBUG="client"), stdout=log, stderr=log
            )
        box, (width, height, rows) = first_frame(env, scratch, calculator, log_path)
        calculator.terminate()
        calculator.wait(timeout=10)
        calculator = None
        with open(log_path, "rb") as log:
            protocol_log = log.read()
        if len(sys.argv) == 7:
            write_png(sys.argv[6], width, height, rows)

        client_width, client_height, _ = client_area(box, rows)
        smallest, largest = fixed_size_told(protocol_log.decode(errors="replace"))
        if smallest is None or smallest != largest:
            fail("the window did not tell the compositor it has one size: minimum %r, maximum %r"
                 % (smallest, largest))
        print("weston test: window %dx%d drawn in a %dx%d frame, fixed size %dx%d told"
              % (client_width, client_height, box[2] - box[0], box[3] - box[1], *smallest))

        # The script on the real widgets, each case in a window of its own. The headless
        # compositor has no seat, so no keyboard and no input method: Qt 6.4's Wayland text
        # input would look for the missing seat as soon as a text field has the focus.
        checked = subprocess.run(
            [script_check, program, script, expected, "--same-as", cli],
            env=dict(env, QT_IM_MODULE="none"),
            capture_output=True,
            text=True,
            timeout=60,
        )
        if checked.returncode != 0:
            fail("the script under weston:\n" + checked.stdout + checked.stderr)
        print("weston test: %s played under weston as abaquin-cli plays it"
              % os.path.basename(script))
    finally:
        if calculator is not None and calculator.poll() is None:
            calculator.kill()
            calculator.wait()
        weston.terminate()
        try:
            weston.wait(timeout=10)
        except subprocess.TimeoutExpired:
            weston.kill()
            weston.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
