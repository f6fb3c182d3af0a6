"""What the Xvfb tests of the window's record share: a virtual desktop under Openbox with folders
of its own, windows started and found by their process, keys clicked and lines typed as a person
does, the journals read back as the next start reads them, and what the record must hold after
each step, as abaquin-cli computes it from the same events.
"""
import json
import os
import random
import resource
import shutil
import signal
import subprocess
import tempfile
import time
import zlib

from xvfb_help_placement import client_size, run
from xvfb_record_after_kill import journals, wait_until
from xvfb_screenshot import CAPTION, DIALOG, fail, start_xvfb

# Keypad keys: control number and rectangle in dialog units (x, y, width, height).
KEYS = {
    "0": (1001, (6, 153, 14, 14)),
    "1": (1004, (6, 139, 14, 14)),
    "2": (1005, (21, 139, 14, 14)),
    "3": (1006, (35, 139, 14, 14)),
    "4": (1007, (6, 126, 14, 14)),
    "5": (1009, (22, 126, 14, 14)),
    "6": (1008, (35, 126, 14, 14)),
    "7": (1010, (6, 113, 14, 13)),
    "8": (1011, (21, 112, 14, 14)),
    "9": (1012, (35, 112, 14, 14)),
    "+": (1013, (66, 167, 16, 14)),
    "-": (1014, (83, 167, 16, 14)),
    "x": (1015, (66, 153, 16, 14)),
    "/": (1016, (83, 153, 16, 14)),
    "V": (1018, (66, 126, 16, 14)),  # square root
    "=": (1000, (26, 167, 37, 14)),
}


def parse_journal(data):
    """The record a journal holds, read as the next start reads it: (text, ended by the user's
    choice). Windows-1252 bytes. A torn last entry is dropped; damage anywhere else fails the
    test, since nothing but a kill touches these files."""
    magic = b"ABQJRNL1"
    if len(data) < 20:
        if not magic.startswith(data[:8]):
            fail("a journal too short to be one: %r" % data)
        return b"", False
    chain = zlib.crc32(data[:16])
    if data[:8] != magic or int.from_bytes(data[16:20], "little") != chain:
        fail("a journal with a bad header: %r" % data[:20])
    text, ended, at = b"", False, 20
    while at < len(data):
        if len(data) - at < 21:
            break  # torn
        kind = data[at : at + 1]
        kept = int.from_bytes(data[at + 1 : at + 9], "little")
        length = int.from_bytes(data[at + 9 : at + 17], "little")
        chain = zlib.crc32(data[at : at + 17], chain)
        end = at + 21 + length + 4
        if int.from_bytes(data[at + 17 : at + 21], "little") != chain or end > len(data):
            if data[at + 21 :].strip(b"\0") and end <= len(data):
                fail("a journal damaged at byte %d" % at)
            break  # torn
        added = data[at + 21 : at + 21 + length]
        chain = zlib.crc32(added, chain)
        if int.from_bytes(data[end - 4 : end], "little") != chain:
            if data[end:].strip(b"\0"):
                fail("a journal damaged at byte %d" % at)
            break  # torn
        if kind == b"W" and kept <= len(text):
            text = text[:kept] + added
        elif kind == b"E" and kept == len(text) and length == 0 and end == len(data):
            ended = True
        else:
            fail("a journal entry %r at byte %d that no window writes" % (kind, at))
        at = end
    return text, ended


def journal_text(path):
    """The record of the journal at `path`, or None when it is gone."""
    try:
        with open(path, "rb") as file:
            return parse_journal(file.read())[0]
    except FileNotFoundError:
        return None


def journal_of(state, process):
    """The journal of the window run by `process`, named after its process id; None while it
    has none."""
    found = [path for path in journals(state) if "/record-%d-" % process.pid in path]
    return found[0] if len(found) == 1 else None


def restored(left):
    """The record a window starts with when the one it restores left `left`: a line left open is
    ended, its carried result ('>') dropped, as a restored tape is ended."""
    if not left or left.endswith(b"\n"):
        return left
    return (left[:-1] if left.endswith(b">") else left) + b"] \r\n"


def expected_records(cli, units):
    """The record after each unit of `units`, played on a fresh calculator by abaquin-cli: a
    unit is ("click", KEY), ("type", TEXT) or ("key", "Enter"). Windows-1252 bytes."""
    script = []
    for kind, what in units:
        if kind == "click":
            script.append("click %d" % KEYS[what][0])
        elif kind == "type":
            script.append("type " + what)
        else:
            script.append("key " + what)
        script.append("show")
    done = subprocess.run(
        [cli, "--script", "-"], input="\n".join(script) + "\n", capture_output=True, text=True, timeout=60
    )
    if done.returncode != 0:
        fail("abaquin-cli refused the session:\n" + done.stderr)
    # The writer escapes each byte above 127 as the code point of the same number.
    return [json.loads(line)["expression"].encode("latin-1") for line in done.stdout.splitlines()]


def random_calculation(rng):
    """One calculation as units, ending with '=' or Enter: on the keypad, typed, or begun on
    the keypad and finished by typing."""

    def number():
        return str(rng.randint(1, 99))

    def operator():
        return rng.choice("+-x/")

    terms = [number()]
    for _ in range(rng.randint(1, 2)):
        terms += [operator(), number()]
    how = rng.choice(("keypad", "keypad", "typed", "mixed"))
    if how == "keypad":
        units = []
        for term in terms:
            units += [("click", key) for key in term]
            # The square root of the first number; its record holds bytes above 127.
            if len(units) == len(terms[0]) and rng.random() < 0.25:
                units.append(("click", "V"))
        return units + [("click", "=")]
    if how == "typed":
        line = "".join(terms)
        if rng.random() < 0.5:
            return [("type", line + "=")]
        return [("type", line), ("key", "Enter")]
    return [("click", key) for key in terms[0] + terms[1]] + [("type", "".join(terms[2:]) + "=")]


class CalculatingWindow:
    """A window on `desk` and the `count` random calculations it is given, with the record it
    must hold after each: `record` as it starts (the record it takes back, if any), then what
    abaquin-cli computes from the same keys. `left`, when given, is the journal the window must
    take back and remove as it starts."""

    def __init__(self, desk, cli, rng, count, record=b"", left=None):
        self.desk = desk
        self.process, self.window = desk.start()
        self.calculations = [random_calculation(rng) for _ in range(count)]
        units = [unit for calculation in self.calculations for unit in calculation]
        records = expected_records(cli, units)
        self.start = record
        self.after, done = [], 0  # the record after each calculation
        for calculation in self.calculations:
            done += len(calculation)
            self.after.append(record + records[done - 1])
        self.done = 0

        def ready():
            own = journal_of(desk.state, self.process)
            taken = left is None or not os.path.exists(left)
            return own is not None and journal_text(own) == record and taken

        if not wait_until(ready, timeout=20):
            held = {path: journal_text(path) for path in journals(desk.state)}
            fail("window %d did not start with %r: %r" % (self.process.pid, record, held))
        self.journal = journal_of(desk.state, self.process)

    def record(self):
        return self.after[self.done - 1] if self.done else self.start

    def calculate(self):
        """The next calculation, clicked and typed into this window once it is active."""
        self.desk.activate(self.window)
        for unit in self.calculations[self.done]:
            self.desk.send(self.window, unit)
        self.done += 1

    def calculate_kept(self):
        """The next calculation, once its journal holds the record it makes."""
        self.calculate()
        if not wait_until(lambda: journal_text(self.journal) == self.record(), timeout=15):
            fail(
                "window %d's journal holds %r, not its own record %r"
                % (self.process.pid, journal_text(self.journal), self.record())
            )


class Desktop:
    """Xvfb and Openbox, and folders of the run's own for the window's files."""

    def __init__(self, program):
        for tool in ("Xvfb", "xdotool", "xwininfo", "xprop", "openbox"):
            if shutil.which(tool) is None:
                fail(tool + " is not installed (make setup installs it)")
        self.program = program
        self.xvfb, self.env = start_xvfb()
        self.scratch = tempfile.mkdtemp(prefix="abaquin-record-")
        self.state = os.path.join(self.scratch, "state")
        self.env["XDG_STATE_HOME"] = self.state
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.scratch, "config")
        self.processes = []
        self.sizes = {}
        self.processes.append(
            subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        )
        # Openbox owns the screen once it has set its name on the root window.
        if not wait_until(lambda: "window id" in run(self.env, "xprop", "-root", "_NET_SUPPORTING_WM_CHECK")[1]):
            self.close()
            fail("Openbox did not start")

    def spawn(self, file_size=None, arguments=()):
        """A new window's process, started with `arguments`, and with `file_size` as its limit on
        the size of the files it writes, when given: writes beyond it fail as on a full disk,
        with no signal."""

        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, resource.RLIM_INFINITY))

        process = subprocess.Popen(
            [self.program, *arguments],
            env=self.env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            preexec_fn=None if file_size is None else limit,
        )
        self.processes.append(process)
        return process

    def start(self, file_size=None, arguments=()):
        """A new window, active, once mapped: (process, window id)."""
        process = self.spawn(file_size, arguments)
        window = None
        deadline = time.time() + 30
        while window is None and time.time() < deadline and process.poll() is None:
            code, out = run(
                self.env, "xdotool", "search", "--all", "--onlyvisible", "--pid", str(process.pid), "--name", "^%s$" % CAPTION
            )
            window = out.split()[0] if code == 0 and out.split() else None
            if window is None:
                time.sleep(0.1)
        if window is None:
            fail("no window of process %d appeared (status %r)" % (process.pid, process.poll()))
        self.activate(window)
        return process, window

    def activate(self, window):
        run(self.env, "xdotool", "windowactivate", "--sync", window)

    def kill(self, process):
        process.send_signal(signal.SIGKILL)
        process.wait()

    def send(self, window, unit):
        """Clicks a keypad key in the middle, types a line or presses a key, as a person does."""
        kind, what = unit
        if kind == "click":
            if window not in self.sizes:
                self.sizes[window] = client_size(self.env, window)
            width, height = self.sizes[window]
            x, y, w, h = KEYS[what][1]
            run(
                self.env, "xdotool", "mousemove", "--window", window,
                str(int((x + w / 2) * width / DIALOG[0])), str(int((y + h / 2) * height / DIALOG[1])),
                "click", "1",
            )
        elif kind == "type":
            run(self.env, "xdotool", "type", "--delay", "25", what)
        else:
            run(self.env, "xdotool", "key", {"Enter": "Return"}[what])

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.kill()
                process.wait()
        self.xvfb.kill()
        self.xvfb.wait()
        shutil.rmtree(self.scratch, ignore_errors=True)


def seeded():
    """A random generator and its seed: ABAQUIN_SEED replays a run."""
    seed = int(os.environ.get("ABAQUIN_SEED") or random.SystemRandom().randrange(1 << 32))
    return random.Random(seed), seed
