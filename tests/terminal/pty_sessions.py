#!/usr/bin/env python3
"""Sessions of the terminal calculator typed on a pseudo-terminal, as a person types them.

Usage: pty_sessions.py ABAQUIN_CLI. Each session starts the calculator on a fresh terminal, types
keys (the arrows and Tab as a terminal sends them) and waits for text to appear on the screen; a
session fails when the text it waits for never comes.
"""
import os
import pty
import re
import select
import signal
import sys
import time

UP = "\x1b[A"
LEFT = "\x1b[D"
HOME = "\x1b[H"
END = "\x1b[F"
TAB = "\t"
ENTER = "\r"
CTRL_R = "\x12"
CTRL_D = "\x04"
# Start of line, then erase to its end: Ctrl+D ends the input only on an empty line.
CLEAR_LINE = "\x01\x0b"

# What the screen shows: the program's output without the terminal's control sequences.
CONTROL = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b[()][0-9A-Za-z]|\x1b[=>78]|[\x07\x08\r]")

# Long enough for a loaded machine to start the program; only a hang ever waits this long.
PATIENCE = 30


class Screen:
    def __init__(self, program, arguments=()):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm"
            os.execv(program, [program, *arguments])
        self.raw = b""

    def text(self):
        return CONTROL.sub("", self.raw.decode("utf-8", "replace"))

    def read(self):
        ready, _, _ = select.select([self.fd], [], [], PATIENCE)
        if not ready:
            return False
        try:
            chunk = os.read(self.fd, 4096)
        except OSError:  # the program ended and closed its terminal
            return False
        self.raw += chunk
        return bool(chunk)

    def wait_for(self, wanted, count=1):
        """Reads until `wanted` appears `count` times on the screen."""
        while self.text().count(wanted) < count:
            if not self.read():
                raise AssertionError(
                    f"waited for {wanted!r} (x{count}); the screen shows:\n{self.text()}")

    def type(self, keys):
        """Types `keys` once the calculator waits for a line, as a person would: keys typed
        while it calculates would reach the terminal before the editor reads them."""
        self.wait_for_prompt()
        os.write(self.fd, keys.encode("utf-8"))

    def wait_for_prompt(self):
        """Reads until the calculator waits for a line again."""
        while not self.text().endswith("> "):
            if not self.read():
                raise AssertionError(f"waited for the prompt; the screen shows:\n{self.text()}")

    def close(self):
        self.type(CLEAR_LINE + CTRL_D)
        # A Ctrl+D that reaches the terminal before the line editor reads keys one by one (on a
        # loaded machine it may) only hands over the keys before it: when nothing more comes,
        # it is pressed again, as a person would. A calculator that is still waiting for a line
        # then fails the session instead of hanging it.
        deadline = time.monotonic() + PATIENCE
        while True:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid != 0:
                return os.waitstatus_to_exitcode(status)
            ready, _, _ = select.select([self.fd], [], [], 1)
            if ready:
                try:
                    self.raw += os.read(self.fd, 4096)
                except OSError:  # the program ended and closed its terminal
                    pass
            else:
                try:
                    os.write(self.fd, CTRL_D.encode())
                except OSError:  # ended meanwhile
                    pass
            if time.monotonic() > deadline:
                raise AssertionError(f"still running after Ctrl+D; the screen shows:\n{self.text()}")
            time.sleep(0.05)


def history_recall(screen):
    """The up arrow brings the last line back, and Enter evaluates it again."""
    screen.type("2+3x4" + ENTER)
    screen.wait_for("= 14.00")
    screen.type("5x5" + ENTER)
    screen.wait_for("= 25.00")
    screen.type(UP + UP + ENTER)
    # The recalled line prints its own calculation and result a second time.
    screen.wait_for("\n= 14.00\n", 2)


def editing_keys(screen):
    """Home, End and the arrows move in the line, and typing inserts where the caret stands."""
    screen.type("2+3" + HOME + "1" + END + "0" + LEFT + LEFT + LEFT + "0" + ENTER)
    # 12+30 with a 0 typed before the +: 120+30.
    screen.wait_for("= 150.00")


def history_search(screen):
    """Ctrl+R finds an earlier line by a piece of it."""
    screen.type("7x6" + ENTER)
    screen.wait_for("= 42.00")
    screen.type("1+1" + ENTER)
    screen.wait_for("= 2.00")
    screen.type(CTRL_R + "7x" + ENTER)
    screen.wait_for("7 x 6 = 42.00>", 2)


def completes_commands_and_modes(screen):
    """Tab completes a command, then the mode it takes, whatever the case typed."""
    screen.type(":mo" + TAB + "sci" + TAB + ENTER)
    screen.wait_for("[Le mode d'opération est SCIENCE]")


def completes_function_names(screen):
    """Tab completes a function's name with its parenthesis, and the line is calculated."""
    screen.type("sqr" + TAB + "16)" + ENTER)
    screen.wait_for("= 4.00")


def completes_units(screen):
    """The units of :conv complete, each word on its own."""
    screen.type("2" + ENTER)
    screen.wait_for("= 2.00")
    screen.type(":conv kg" + TAB + "car" + TAB + ENTER)
    screen.wait_for("[Conversion-> 2.00 kg = 10,000.00 ct]")


def options_set_the_start(screen):
    """The options of the command line make the settings before the first line."""
    screen.type("1/3" + ENTER)
    screen.wait_for("\n= 0.3333\n")
    screen.type("2^20" + ENTER)
    screen.wait_for("\n= 1048576.0000\n")


# Each session with the options it starts with.
SESSIONS = [(history_recall, ()), (editing_keys, ()), (history_search, ()),
            (completes_commands_and_modes, ()), (completes_function_names, ()),
            (completes_units, ()), (options_set_the_start, ("--dec", "4", "--plain"))]


def main():
    program = sys.argv[1]
    failures = 0
    for session, arguments in SESSIONS:
        screen = Screen(program, arguments)
        try:
            screen.wait_for("> ")
            session(screen)
            status = screen.close()
            if status != 0:
                raise AssertionError(f"the calculator ended with status {status}")
            print(f"ok: {session.__name__}")
        except AssertionError as failure:
            failures += 1
            os.kill(screen.pid, signal.SIGKILL)
            os.waitpid(screen.pid, 0)
            print(f"FAILED: {session.__name__}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
