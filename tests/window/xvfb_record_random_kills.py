#!/usr/bin/env python3
"""A seeded random session on the real window under Xvfb and Openbox: calculations clicked on the
keypad, typed, or begun on the keypad and finished by typing, killed with SIGKILL at a random
moment, then the window started again, several times over so that restored records chain.

After each kill the record the window left must be the record it held after some key sent to it
(what abaquin-cli computes from the same keys, after the record it started with), no earlier
than the last calculation seen finished more than a second before the kill: every such
calculation is there, in order, and nothing that was not typed. The next window must start with
exactly that record, ended as a restored tape is, and the killed window's journal must be gone.
Now and then a window is also killed while it starts, before, while or after it takes the record
back: the record must come back whole all the same, and any journal kept beside it hold a copy.

usage: xvfb_record_random_kills.py ABAQUIN ABAQUIN-CLI   (ABAQUIN_SEED=N replays a run)
"""
import os
import signal
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from record_session import (  # noqa: E402
    Desktop,
    expected_records,
    journal_of,
    journal_text,
    random_calculation,
    restored,
    seeded,
)
from xvfb_record_after_kill import journals, wait_until  # noqa: E402
from xvfb_screenshot import fail  # noqa: E402

ROUNDS = 4


def own_journal(desk, process, record, left, copies=()):
    """The new window's journal, once it holds `record` and the journal `left` is gone; any
    other journal left must hold one of `copies`, older copies of the record restored."""

    def ready():
        own = journal_of(desk.state, process)
        return own and journal_text(own) == record and (left is None or not os.path.exists(left))

    if not wait_until(ready, timeout=20):
        fail(
            "the new window did not start with %r: journals %r"
            % (record, {path: journal_text(path) for path in journals(desk.state)})
        )
    own = journal_of(desk.state, process)
    others = {path: journal_text(path) for path in journals(desk.state) if path != own}
    if any(text not in copies for text in others.values()):
        fail("journals left beside the new window's: %r" % others)
    return own


def killed_at_start(desk, rng, record, left):
    """A window killed a random while after it was started, before, while or after it takes back
    the record left: the record must survive, whole, for the next window. Returns the records
    that journals kept beside the next window's may hold."""
    left_record = journal_text(left) if left else None
    process = desk.spawn()
    time.sleep(rng.uniform(0.0, 1.5))
    desk.kill(process)
    # Either journal may now hold the tape, the killed window's restored copy or the one left
    # before it; the next start restores the newer and may keep the other for a while.
    return [text for text in (record, left_record) if text is not None]


def play_round(desk, cli, rng, record, left, copies):
    """Starts a window that must restore `record`, calculates until a random kill, and returns
    the record the killed window left and its journal. Other journals may hold only `copies`,
    to which copies kept on the way are added."""
    early = rng.random() < 0.25
    if early:
        copies.update(killed_at_start(desk, rng, record, left))
        left = None
    process, window = desk.start()
    journal = own_journal(desk, process, record, left, copies)

    calculations = [random_calculation(rng) for _ in range(rng.randint(3, 6))]
    units = [unit for calculation in calculations for unit in calculation]
    ends, at = [], 0
    for calculation in calculations:
        at += len(calculation)
        ends.append(at - 1)
    # states[n]: the record after the first n units.
    states = [record] + [record + text for text in expected_records(cli, units)]
    # The kill comes a random while after a random calculation is seen finished (or after the
    # start), so that some calculations are older than a second and keys are still being sent.
    armed_after = rng.randint(-1, len(calculations) - 1)
    delay = rng.uniform(0.0, 1.5) if armed_after < 0 else rng.uniform(1.05, 2.5)

    killed_at = []

    def kill():
        killed_at.append(time.time())
        process.send_signal(signal.SIGKILL)

    timer = threading.Timer(delay, kill)
    if armed_after < 0:
        timer.start()
    finished = []  # (units done, when the journal was seen holding them)
    sent = 0
    for index, unit in enumerate(units):
        if killed_at:
            break
        sent = index + 1
        desk.send(window, unit)
        if index in ends:
            if not wait_until(lambda: killed_at or journal_text(journal) == states[index + 1], timeout=15):
                fail("the record never became %r; it is %r" % (states[index + 1], journal_text(journal)))
            if killed_at:
                break
            finished.append((index + 1, time.time()))
            if ends.index(index) == armed_after:
                timer.start()
    if not timer.is_alive() and not killed_at:
        timer.start()
    timer.join()
    process.wait()

    left_record = journal_text(journal)
    oldest = max([done for done, seen in finished if seen < killed_at[0] - 1.0], default=0)
    allowed = states[oldest : sent + 1]
    if left_record not in allowed:
        fail(
            "after %d of %d keys (%d finished more than a second before the kill) the record "
            "left is %r, not one of %r" % (sent, len(units), oldest, left_record, allowed)
        )
    return left_record, journal, oldest > 0, early


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    program, cli = sys.argv[1:]
    rng, seed = seeded()
    started = time.time()
    desk = Desktop(program)
    try:
        record, left, checked, early, copies = b"", None, 0, 0, set()
        for _ in range(ROUNDS):
            left_record, left, some, starting = play_round(desk, cli, rng, record, left, copies)
            checked += some
            early += starting
            record = restored(left_record)
        # The last window left must come back too.
        process, _ = desk.start()
        own_journal(desk, process, record, left, copies)
    except SystemExit:
        print("xvfb test: seed %d (ABAQUIN_SEED=%d replays it)" % (seed, seed), file=sys.stderr)
        raise
    finally:
        desk.close()
    print(
        "xvfb test: %d kills in %.0f s (seed %d), %d while starting, %d with calculations older "
        "than a second; the record came back each time, whole and nothing more"
        % (ROUNDS + early, time.time() - started, seed, early, checked)
    )


if __name__ == "__main__":
    main()
