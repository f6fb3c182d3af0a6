#!/usr/bin/env python3
"""Long lines typed key by key into the expression field of the real window, then Enter: they
must finish, and the window must print what abaquin-cli prints for the same script.

    long_typed_lines.py SCRIPT_CHECK ABAQUIN ABAQUIN_CLI

The script is written here rather than kept in tests/scripts: its lines are tens of kilobytes of
"1+1+...". Each line has exactly the length its case names; its last number is widened with
zeros to make up the length, so the sum tells that every term was read.
"""

import os
import signal
import subprocess
import sys
import tempfile

# The whole run, every case through both programs. The window takes seconds for a line of
# 20,000 keys; the bound is there so that a window that slows down quadratically again fails
# instead of keeping the test suite waiting.
TIMEOUT_SECONDS = 240

LENGTHS = [10000, 20000]
KEYBOARD_MODE_STATUS = "Mode 'Clavier'. Tapez '=' ou 'Enter' pour calculer."
EXPRESSION_FIELD = 1019


def ones_line(length, blanks):
    """A sum of ones of exactly `length` characters, and its value."""
    term = "1 + " if blanks else "1+"
    count = (length - 1) // len(term)
    line = term * count
    last = "1" + "0" * (length - len(line) - 1)
    return line + last, count + int(last)


def grouped(value):
    """The result field's text: thousands grouped by commas, two decimals."""
    return "{:,}.00".format(value)


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    script_check, window, cli = sys.argv[1:]
    script, expected = [], []
    for length in LENGTHS:
        for blanks in (True, False):
            name = "### a typed line of {:,} characters {} blanks, then Enter".format(
                length, "with" if blanks else "without")
            line, value = ones_line(length, blanks)
            script += [name, "focus %d" % EXPRESSION_FIELD, "type " + line, "key Enter", "show",
                       ""]
            expected += [name,
                         '{"result":"%s","status":"%s","beeps":0,"focus":%d}'
                         % (grouped(value), KEYBOARD_MODE_STATUS, EXPRESSION_FIELD), ""]
    with tempfile.TemporaryDirectory() as scratch:
        script_path = os.path.join(scratch, "long_typed_lines.script")
        expected_path = os.path.join(scratch, "long_typed_lines.expected")
        with open(script_path, "w", encoding="utf-8") as file:
            file.write("\n".join(script))
        with open(expected_path, "w", encoding="utf-8") as file:
            file.write("\n".join(expected))
        # In a process group of its own, so that a stuck window goes with script-check.
        check = subprocess.Popen([script_check, window, script_path, expected_path, "--same-as",
                                  cli], start_new_session=True)
        try:
            return check.wait(timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            os.killpg(check.pid, signal.SIGKILL)
            check.wait()
            print("the cases did not finish within %d seconds" % TIMEOUT_SECONDS,
                  file=sys.stderr)
            return 1


if __name__ == "__main__":
    sys.exit(main())
