#!/usr/bin/env python3
"""Sessions of the terminal calculator typed on a pseudo-terminal, as a person types them.

Usage: pty_sessions.py ABAQUIN_CLI. Each session starts the calculator on a fresh terminal, types
keys (the arrows and Tab as a terminal sends them) and waits for text to appear on the screen; a
session fails when the text it waits for never comes. Each session keeps its history in a folder
of its own, made for it and removed after: no session reads or writes the user's.
"""
import os
import pty
import re
import resource
import select
import signal
import stat
import sys
import tempfile
import termios
import time

UP = "\x1b[A"
LEFT = "\x1b[D"
HOME = "\x1b[H"
END = "\x1b[F"
TAB = "\t"
ENTER = "\r"
CTRL_R = "\x12"
CTRL_D = "\x04"
CTRL_C = "\x03"
# Start of line, then erase to its end: Ctrl+D ends the input only on an empty line.
CLEAR_LINE = "\x01\x0b"

# What the screen shows: the program's output without the terminal's control sequences.
CONTROL = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b[()][0-9A-Za-z]|\x1b[=>78]|[\x07\x08\r]")

# Long enough for a loaded machine to start the program; only a hang ever waits this long.
PATIENCE = 30


class Screen:
    def __init__(self, program, arguments, state, file_limit=None):
        """Starts `program` with its state folder in `state`; `file_limit` caps the size of the
        files it writes, as a full disk would."""
        self.program, self.state = program, state
        self.start(arguments, file_limit)

    def start(self, arguments=(), file_limit=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm"
            os.environ["XDG_STATE_HOME"] = self.state
            if file_limit is not None:
                # A write past the limit then fails with EFBIG instead of ending the program.
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, file_limit))
            os.execv(self.program, [self.program, *arguments])
        self.raw = b""
        self.status = None

    def history(self):
        """The lines of the history file, or None when there is none."""
        try:
            with open(os.path.join(self.state, "abaquin", "history"), "rb") as kept:
                return kept.read().decode("utf-8").split("\n")
        except FileNotFoundError:
            return None

    def press(self, keys):
        """Types `keys` without waiting for the prompt: the line is being typed."""
        os.write(self.fd, keys.encode("utf-8"))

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
        """Reads until the calculator waits for a line again, and the line editor has taken the
        terminal over: keys that come sooner are read, and echoed, by the terminal itself."""
        while not self.text().endswith("> "):
            if not self.read():
                raise AssertionError(f"waited for the prompt; the screen shows:\n{self.text()}")
        deadline = time.monotonic() + PATIENCE
        # The terminal's settings, read on this end, are those the program sets on its end.
        while termios.tcgetattr(self.fd)[3] & termios.ICANON:
            if time.monotonic() > deadline:
                raise AssertionError("the line editor never took the terminal over")
            time.sleep(0.001)

    def close(self):
        """Ends the run with Ctrl+D, once; returns its exit status."""
        if self.status is None:
            self.status = self.end()
        return self.status

    def end(self):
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


def expect_history(screen, lines):
    kept = screen.history()
    if kept != [*lines, ""]:
        raise AssertionError(f"the history file holds {kept!r}, not the lines {lines!r}")


def restart(screen, arguments=()):
    status = screen.close()
    if status != 0:
        raise AssertionError(f"the first run ended with status {status}")
    screen.start(arguments)
    screen.wait_for("> ")


def history_survives_a_restart(screen):
    """The lines typed are on disk as they are entered, only for the user, and the next run
    recalls them with the up arrow."""
    screen.type("7x6" + ENTER)
    screen.wait_for("= 42.00")
    screen.type("1+2" + ENTER)
    screen.wait_for("= 3.00")
    # Kept before the run ends: a run killed now has lost nothing.
    expect_history(screen, ["7x6", "1+2"])
    mode = stat.S_IMODE(os.stat(os.path.join(screen.state, "abaquin", "history")).st_mode)
    if mode != 0o600:
        raise AssertionError(f"the history file has mode {mode:o}, not 600")
    restart(screen)
    screen.type(UP + UP + ENTER)
    screen.wait_for("= 42.00")
    expect_history(screen, ["7x6", "1+2", "7x6"])


def history_keeps_the_last_lines(screen):
    """A history grown past its length is cut back to its last lines, and a last line that a
    write never finished is dropped rather than recalled."""
    os.makedirs(os.path.join(screen.state, "abaquin"), exist_ok=True)
    older = [f"{n}+1" for n in range(1005)]
    with open(os.path.join(screen.state, "abaquin", "history"), "w") as kept:
        kept.write("\n".join(older) + "\n9x9")
    restart(screen)
    expect_history(screen, older[-1000:])
    screen.type(UP + ENTER)
    screen.wait_for("= 1,005.00")
    if "= 81.00" in screen.text():
        raise AssertionError("the unfinished last line was recalled")


def two_runs_at_once(screen):
    """A run that cuts the history back leaves another run, open meanwhile, keeping its lines
    in the new file."""
    screen.type("1+1" + ENTER)
    screen.wait_for("= 2.00")
    older = [f"{n}+1" for n in range(1005)]
    with open(os.path.join(screen.state, "abaquin", "history"), "a") as kept:
        kept.write("".join(line + "\n" for line in older))
    other = Screen(screen.program, (), screen.state)
    other.wait_for("> ")
    if other.close() != 0:
        raise AssertionError("the other run failed")
    screen.type("3x3" + ENTER)
    screen.wait_for("= 9.00")
    expect_history(screen, [*older[-1000:], "3x3"])


def no_history_reads_and_writes_nothing(screen):
    """--no-history keeps a run from recalling earlier lines and from keeping its own."""
    screen.type("8x8" + ENTER)
    screen.wait_for("= 64.00")
    restart(screen, ["--no-history"])
    # A line recalled would make this 8x81+1.
    screen.type(UP + "1+1" + ENTER)
    screen.wait_for("= 2.00")
    screen.close()
    expect_history(screen, ["8x8"])


def no_history_makes_no_file(screen):
    """A run with --no-history leaves the state folder as it was."""
    screen.type("6x7" + ENTER)
    screen.wait_for("= 42.00")
    screen.close()
    if os.listdir(screen.state):
        raise AssertionError(f"--no-history wrote {os.listdir(screen.state)!r}")


def ctrl_c_drops_the_line(screen):
    """Ctrl+C drops the line being typed and the calculator waits for the next one; on an empty
    line it only starts a new one. Keys of more than one byte still reach the line whole."""
    screen.type("2+3")
    screen.wait_for("> 2+3")
    screen.press(CTRL_C)
    screen.wait_for("^C")
    screen.type("5×5" + ENTER)
    screen.wait_for("= 25.00")
    for count in (2, 3):
        screen.type(CTRL_C)
        screen.wait_for("^C", count)
    screen.type("1+1" + ENTER)
    screen.wait_for("= 2.00")
    if "= 5.00" in screen.text():
        raise AssertionError("the line dropped by Ctrl+C was calculated")


def failing_history_reported_once(screen):
    """A history that cannot be written is reported once, and the calculator goes on."""
    # Room for "1+1" and part of "2+2": each line after fails.
    screen.close()
    screen.start([], file_limit=6)
    screen.wait_for("> ")
    for line, result in (("1+1", "= 2.00"), ("2+2", "= 4.00"), ("3+3", "= 6.00")):
        screen.type(line + ENTER)
        screen.wait_for(result)
    reported = screen.text().count("l'historique n'est pas gardé")
    if reported != 1:
        raise AssertionError(f"the failure was reported {reported} times, not once")


# Each session with the options it starts with.
SESSIONS = [(history_recall, ()), (editing_keys, ()), (history_search, ()),
            (completes_commands_and_modes, ()), (completes_function_names, ()),
            (completes_units, ()), (options_set_the_start, ("--dec", "4", "--plain")),
            (history_survives_a_restart, ()), (history_keeps_the_last_lines, ()),
            (two_runs_at_once, ()),
            (no_history_reads_and_writes_nothing, ()),
            (no_history_makes_no_file, ("--no-history",)), (ctrl_c_drops_the_line, ()),
            (failing_history_reported_once, ())]


def main():
    program = sys.argv[1]
    failures = 0
    for session, arguments in SESSIONS:
        with tempfile.TemporaryDirectory() as state:
            screen = Screen(program, arguments, state)
            try:
                screen.wait_for("> ")
                session(screen)
                status = screen.close()
                if status != 0:
                    raise AssertionError(f"the calculator ended with status {status}")
                print(f"ok: {session.__name__}")
            except AssertionError as failure:
                failures += 1
                try:
                    os.kill(screen.pid, signal.SIGKILL)
                    os.waitpid(screen.pid, 0)
                except (ProcessLookupError, ChildProcessError):  # it had ended
                    pass
                print(f"FAILED: {session.__name__}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
