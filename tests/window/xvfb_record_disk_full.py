#!/usr/bin/env python3
"""The window on a virtual X display under Openbox, its disk filling under it: the process's
file-size limit is lowered to a few bytes while it runs, so that every write of its journal fails
as on a full disk (the window ignores SIGXFSZ), without mounting anything.

While the disk is full the window goes on calculating and its journal stays as it was, whole;
once the disk has room again, a later calculation writes the whole record, the ones calculated
meanwhile included, with the results abaquin-cli gives for the same keys. A window killed while
the disk is full leaves the record kept before it filled, which the next start restores, even
after a window started on the full disk; nothing is set aside as damaged. What the status line
says is checked in record_window_test.cpp.

usage: xvfb_record_disk_full.py ABAQUIN ABAQUIN-CLI   (ABAQUIN_SEED=N replays a run)
"""
import glob
import os
import resource
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from record_session import (  # noqa: E402
    CalculatingWindow,
    Desktop,
    journal_text,
    restored,
    seeded,
)
from xvfb_record_after_kill import journals, wait_until  # noqa: E402
from xvfb_screenshot import fail  # noqa: E402

FULL = 10  # bytes: less than a journal's header, so that no write of one fits


def fill(process):
    resource.prlimit(process.pid, resource.RLIMIT_FSIZE, (FULL, resource.RLIM_INFINITY))


def make_room(process):
    resource.prlimit(process.pid, resource.RLIMIT_FSIZE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


def full_for_a_while(session, calculations):
    """Fills the disk, calculates, and checks that the journal stayed as it was."""
    before = open(session.journal, "rb").read()
    fill(session.process)
    for _ in range(calculations):
        session.calculate()
    # The keys reach the window at once; its failed writes leave nothing behind.
    time.sleep(1.0)
    if session.process.poll() is not None:
        fail("the window ended while the disk was full (status %d)" % session.process.returncode)
    if open(session.journal, "rb").read() != before:
        fail("the journal changed while no write could succeed")
    parts = glob.glob(os.path.join(session.desk.state, "abaquin", "*.part"))
    if parts:
        fail("a journal begun on the full disk was left: %r" % parts)


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    program, cli = sys.argv[1:]
    rng, seed = seeded()
    started = time.time()
    desk = Desktop(program)
    try:
        first = CalculatingWindow(desk, cli, rng, 20)
        for _ in range(2):
            first.calculate_kept()
        full_for_a_while(first, 3)
        # Room again: the window tries again some seconds after its last failure, at a change,
        # and then writes the whole record, what it calculated meanwhile included.
        make_room(first.process)
        full_until = first.done
        deadline = time.time() + 20
        while journal_text(first.journal) != first.record():
            if time.time() > deadline or first.done == len(first.calculations):
                fail(
                    "the record was never kept again: the journal holds %r, the window %r"
                    % (journal_text(first.journal), first.record())
                )
            first.calculate()
            wait_until(lambda: journal_text(first.journal) == first.record(), timeout=1.0)
        kept, again = first.record(), first.done - full_until
        desk.kill(first.process)

        second = CalculatingWindow(desk, cli, rng, 20, restored(kept), first.journal)
        second.calculate_kept()
        full_for_a_while(second, 2)
        desk.kill(second.process)
        # Killed while the disk was full: what was kept before it filled comes back.
        if journal_text(second.journal) != second.after[0]:
            fail("killed on a full disk, the window left %r" % journal_text(second.journal))
        # A window started on the full disk takes the record back into its memory alone: the
        # journal it came from stays, so that killed, it loses nothing.
        third, _ = desk.start(file_size=FULL)
        time.sleep(1.0)
        desk.kill(third)
        CalculatingWindow(desk, cli, rng, 0, restored(second.after[0]))
        if os.path.exists(second.journal):
            fail("the journal taken back was left: %s" % second.journal)
        damaged = glob.glob(os.path.join(desk.state, "abaquin", "*.damaged"))
        if damaged:
            fail("journals set aside as damaged: %r" % damaged)
    except SystemExit:
        print("xvfb test: seed %d (ABAQUIN_SEED=%d replays it)" % (seed, seed), file=sys.stderr)
        raise
    finally:
        desk.close()
    print(
        "xvfb test: the window calculated on a full disk and kept its whole record again, %d "
        "calculation%s after it had room (%.0f s, seed %d)"
        % (again, "" if again == 1 else "s", time.time() - started, seed)
    )


if __name__ == "__main__":
    main()
