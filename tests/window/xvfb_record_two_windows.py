#!/usr/bin/env python3
"""Two windows at once on a virtual X display under Openbox, in the same state folder, each
calculating its own things in turn: each keeps a journal of its own holding its own record and
nothing of the other's. Both are killed with SIGKILL, the second later and after one more
calculation; the next start restores the second's record, and the first's journal stays on disk
as it was, neither restored over the second's nor deleted.

usage: xvfb_record_two_windows.py ABAQUIN ABAQUIN-CLI   (ABAQUIN_SEED=N replays a run)
"""
import os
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
from xvfb_record_after_kill import journals  # noqa: E402
from xvfb_screenshot import fail  # noqa: E402


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    program, cli = sys.argv[1:]
    rng, seed = seeded()
    started = time.time()
    desk = Desktop(program)
    try:
        first = CalculatingWindow(desk, cli, rng, 3)
        second = CalculatingWindow(desk, cli, rng, 4)
        if first.journal == second.journal:
            fail("two windows share the journal %s" % first.journal)
        for _ in range(3):
            first.calculate_kept()
            second.calculate_kept()
            # Each keeps its own record, whatever the other does meanwhile.
            if journal_text(first.journal) != first.record():
                fail("the first window's journal changed while the second calculated")
        desk.kill(first.process)
        second.calculate_kept()
        desk.kill(second.process)
        first_bytes = open(first.journal, "rb").read()

        # The new window starts with the record of the window left last, and removes its
        # journal.
        third = CalculatingWindow(desk, cli, rng, 0, restored(second.record()), second.journal)
        # The other window's record is kept as it was left, for a later look.
        if not os.path.exists(first.journal) or open(first.journal, "rb").read() != first_bytes:
            fail("the first window's journal was deleted or changed: %r" % journals(desk.state))
        if journal_text(first.journal) != first.record():
            fail("the first window's journal holds %r, not %r" % (journal_text(first.journal), first.record()))
        if sorted(journals(desk.state)) != sorted([first.journal, third.journal]):
            fail("unexpected journals: %r" % journals(desk.state))
    except SystemExit:
        print("xvfb test: seed %d (ABAQUIN_SEED=%d replays it)" % (seed, seed), file=sys.stderr)
        raise
    finally:
        desk.close()
    print(
        "xvfb test: two windows kept two journals, the one left last came back and the other "
        "stayed (%.0f s, seed %d)" % (time.time() - started, seed)
    )


if __name__ == "__main__":
    main()
