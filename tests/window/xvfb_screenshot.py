#!/usr/bin/env python3
"""Starts the calculator on a virtual X display, waits for its window to be mapped, takes a
screenshot of it and checks that it is the calculator: the caption, the dialog's proportions and
a few pixels where the window table puts a field, a key and a picture key. A missing library,
platform plugin or font shows here as a window that never appears or looks wrong.

usage: xvfb_screenshot.py ABAQUIN [PNG]   (PNG: where to keep the screenshot)
"""
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

CAPTION = "LE ABAQUIN"
# The dialog's size and some controls, in dialog units (x, y, width, height).
DIALOG = (172, 188)
RESULT_FIELD = (6, 67, 62, 14)
EQUALS_KEY = (26, 167, 37, 14)
SQUARE_ROOT_KEY = (66, 126, 16, 14)


def fail(message):
    print("xvfb test: " + message, file=sys.stderr)
    sys.exit(1)


def start_xvfb(size="1280x1024"):
    """A virtual X display of `size` pixels: (the Xvfb process, an environment that uses it).
    Xvfb picks a free display number itself and says which once it listens: tests run side by
    side, and a number seen free here could be taken by another test before its Xvfb starts."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24", "-nolisten", "tcp"],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
        pass_fds=(write,),
    )
    os.close(write)
    number = b""
    deadline = time.time() + 20
    while not number.endswith(b"\n") and time.time() < deadline:
        if select.select([read], [], [], max(0.0, deadline - time.time()))[0]:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
    os.close(read)
    if not number.strip().isdigit():
        xvfb.kill()
        xvfb.wait()
        fail("Xvfb did not start")
    env = dict(os.environ, DISPLAY=":" + number.strip().decode())
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    return xvfb, env


def read_xwd(data):
    """The pixels of an XWD dump of a 24- or 32-bit TrueColor window: (width, height, rows)."""
    header = struct.unpack(">25I", data[:100])
    header_size, version = header[0], header[1]
    if version != 7:
        fail("unexpected XWD version %d" % version)
    width, height = header[4], header[5]
    bits_per_pixel, bytes_per_line = header[11], header[12]
    byte_order = header[7]  # 0 least significant byte first
    red_mask, green_mask, blue_mask = header[14], header[15], header[16]
    ncolors = header[19]
    if bits_per_pixel != 32:
        fail("unexpected %d bits per pixel" % bits_per_pixel)
    offset = header_size + ncolors * 12

    def shift(mask):
        s = 0
        while mask and not mask & 1:
            mask >>= 1
            s += 1
        return s

    shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    fmt = "<" if byte_order == 0 else ">"
    for y in range(height):
        line = data[offset + y * bytes_per_line : offset + y * bytes_per_line + width * 4]
        values = struct.unpack(fmt + "%dI" % width, line)
        rows.append(
            [
                tuple((v >> s) & 0xFF for s in shifts)
                for v in values
            ]
        )
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, payload):
        return (
            struct.pack(">I", len(payload))
            + kind
            + payload
            + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF)
        )

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def look_problems(width, height, rows):
    """What in the client area's pixels (rows of (r, g, b), width x height) is not the
    calculator's: its size and proportions, the result field, the keys."""
    ratio = (width / height) / (DIALOG[0] / DIALOG[1])
    if not (150 <= width <= 1200 and 150 <= height <= 1200):
        return ["the window is %dx%d pixels, not a calculator's size" % (width, height)]
    unit_x, unit_y = width / DIALOG[0], height / DIALOG[1]

    def pixel(du_x, du_y):
        return rows[int(du_y * unit_y)][int(du_x * unit_x)]

    def brightness(colour):
        return sum(colour) / 3

    def centre(rect):
        return rect[0] + rect[2] / 2, rect[1] + rect[3] / 2

    background = pixel(2, 2)
    # The right end of the result field: its text starts at the left.
    result = pixel(RESULT_FIELD[0] + RESULT_FIELD[2] - 4, RESULT_FIELD[1] + RESULT_FIELD[3] / 2)
    problems = []
    if not 0.6 <= ratio <= 1.7:
        problems.append("the proportions %dx%d are not the dialog's" % (width, height))
    # The size is the dialog's 172 x 188 units of its font: a whole number of average character
    # widths times 43 across, and 188/8 font heights, rounded, down.
    if width % (DIALOG[0] // 4) != 0:
        problems.append("the width %d is not 172 dialog units of a font" % width)
    if not any((DIALOG[1] * h * 2 + 8) // 16 == height for h in range(6, 80)):
        problems.append("the height %d is not 188 dialog units of a font" % height)
    if brightness(result) < 240:
        problems.append("the result field is not a white text field: %r" % (result,))
    if abs(brightness(background) - brightness(result)) < 4:
        problems.append("the background %r looks like a field" % (background,))
    # The "=" key and the square root key differ from the background; the square root key shows
    # its picture, whose symbol is dark.
    if pixel(*centre(EQUALS_KEY)) == background and pixel(EQUALS_KEY[0] + 1, EQUALS_KEY[1] + 1) == background:
        problems.append("no key where the \"=\" key belongs")
    x0, y0, w, h = SQUARE_ROOT_KEY
    darkest = min(
        brightness(pixel(x0 + dx * w / 10, y0 + dy * h / 10)) for dx in range(1, 10) for dy in range(1, 10)
    )
    if darkest > 120:
        problems.append("the square root key shows no picture (darkest %d)" % darkest)
    # The picture key is drawn as the style draws every push button: along its edges, a little
    # inside them, it has the colours of the "=" key, not a black frame of its own.
    for fraction in (0.3, 0.5, 0.7):
        for inset in (0.5, 1.0):
            picture = pixel(x0 + inset, y0 + h * fraction)
            plain = pixel(EQUALS_KEY[0] + inset, EQUALS_KEY[1] + EQUALS_KEY[3] * fraction)
            if abs(brightness(picture) - brightness(plain)) > 24:
                problems.append(
                    "the square root key's edge %r is not like the \"=\" key's %r" % (picture, plain)
                )
    return problems


def main():
    # The window keeps its record and its one setting under these folders: the run's own,
    # never the user's.
    for variable in ("XDG_STATE_HOME", "XDG_CONFIG_HOME"):
        os.environ[variable] = tempfile.mkdtemp(prefix="abaquin-test-")
    if len(sys.argv) not in (2, 3):
        fail(__doc__)
    program = sys.argv[1]
    for tool in ("Xvfb", "xdotool", "xwd"):
        if shutil.which(tool) is None:
            fail(tool + " is not installed (make setup installs it)")

    xvfb, env = start_xvfb()
    calculator = None
    try:
        calculator = subprocess.Popen(
            [program], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE
        )
        found = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + CAPTION + "$"],
            env=env,
            capture_output=True,
            text=True,
            timeout=20,
        )
        if calculator.poll() is not None:
            out, err = calculator.communicate()
            fail("the calculator ended with status %d:\n%s" % (calculator.returncode, err.decode()))
        windows = found.stdout.split()
        if found.returncode != 0 or not windows:
            fail("no window titled %r appeared" % CAPTION)
        window = windows[0]
        # Give the window its first frame before looking at it.
        time.sleep(1.0)
        dump = subprocess.run(
            ["xwd", "-silent", "-id", window], env=env, capture_output=True, timeout=20
        )
        if dump.returncode != 0:
            fail("xwd failed: " + dump.stderr.decode())
        width, height, rows = read_xwd(dump.stdout)
        if len(sys.argv) == 3:
            write_png(sys.argv[2], width, height, rows)
    finally:
        if calculator is not None and calculator.poll() is None:
            calculator.kill()
            calculator.wait()
        xvfb.terminate()
        xvfb.wait()

    # The client area is the whole dump: no window manager runs on the virtual display.
    problems = look_problems(width, height, rows)
    if problems:
        fail("; ".join(problems))
    print("xvfb test: window %dx%d, caption %r: looks like the calculator" % (width, height, CAPTION))


if __name__ == "__main__":
    main()
