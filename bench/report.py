#!/usr/bin/env python3
"""Runs the benchmarks of a build directory and prints one table of their figures against their
goals; exits with 1 when a goal is missed or a benchmark fails.

    python3 bench/report.py BUILD_DIR

The machine may be shared and noisy, so every goal is a ratio of figures measured side by side in
one run: each benchmark program runs its sizes in random order, several times, and the medians
are compared. A part that was not built (the window's benchmarks without the window, the start-up
script before it exists) is shown as "not run" and fails nothing.
"""

import json
import os
import subprocess
import sys
import tempfile

# The median of five runs of each size, taken in random order: a burst of load on a shared
# machine then spoils one run of one size, not the figure.
REPETITIONS = 5

# Seconds of timed work per size and run. A key takes well under a microsecond and the keys
# around it are not timed: a hundredth of a second is already ten thousand keys or more.
MIN_TIME = {
    "engine_keys_bench": 0.01,
    "keyboard_lines_bench": 0.1,
    "window_key_bench": 0.1,
}

ENGINE_KEYS = [
    ("digit", "digit"),
    ("operator", "infix operator"),
    ("equals", "'='"),
    ("square_root", "square root"),
    ("close_parenthesis", "')'"),
    ("backspace", "backspace"),
]

# abaquin may use this much more processor time than the bare Qt dialog by its first frame.
STARTUP_TIME_GOAL = 1.10

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


class Row:
    def __init__(self, what, figures="", ratio="", goal="", verdict="not run"):
        self.what = what
        self.figures = figures
        self.ratio = ratio
        self.goal = goal
        self.verdict = verdict


def progress(text):
    print("bench: " + text, file=sys.stderr, flush=True)


def seconds_text(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return "%.3g %s" % (seconds / scale, unit)
    return "%.3g ns" % (seconds / 1e-9)


def count_text(number):
    return "{:,}".format(number)


def ratio_row(what, figures, ratio, goal):
    verdict = "met" if ratio <= goal else "MISSED"
    shown = "%.0f" % ratio if ratio >= 100 else "%.2f" % ratio
    return Row(what, figures, shown, "<= %g" % goal, verdict)


def run_benchmark(build, name):
    """The median times of one benchmark program, {(family, size): seconds}, or an error text.
    None when the program was not built."""
    program = os.path.join(build, "bench", name)
    if not os.access(program, os.X_OK):
        return None
    progress("running %s" % name)
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "out.json")
        command = [
            program,
            "--benchmark_repetitions=%d" % REPETITIONS,
            "--benchmark_report_aggregates_only=true",
            "--benchmark_enable_random_interleaving=true",
            "--benchmark_min_time=%g" % MIN_TIME[name],
            "--benchmark_out=" + out,
            "--benchmark_out_format=json",
        ]
        done = subprocess.run(command, capture_output=True, text=True, errors="replace")
        if done.returncode != 0 or not os.path.exists(out):
            lines = (done.stderr or done.stdout).strip().splitlines()
            return "exit status %d: %s" % (done.returncode, lines[-1] if lines else "no output")
        with open(out, encoding="utf-8") as file:
            report = json.load(file)
    medians = {}
    for run in report.get("benchmarks", []):
        if run.get("error_occurred"):
            return "%s: %s" % (run.get("run_name", "?"), run.get("error_message", "error"))
        if run.get("aggregate_name") != "median":
            continue
        # "engine_key/digit/calculations:10/manual_time": the family, then the size; a run given
        # its own time also names it ("min_time:1.000").
        parts = [part for part in run["run_name"].split("/")
                 if part != "manual_time" and not part.startswith("min_time:")]
        size = int(parts[-1].split(":")[-1])
        family = "/".join(parts[:-1])
        # Each run reports the median of its own samples; the mean would follow the scheduler.
        if "median_ns" in run:
            medians[(family, size)] = run["median_ns"] * 1e-9
        else:
            medians[(family, size)] = run["real_time"] * UNIT_SECONDS[run["time_unit"]]
        # A run that times two sides in turn reports each one's median, "off" and "on", and
        # their ratio in that run: its median over the runs is the figure judged.
        for side in ("off", "on"):
            if side + "_median_ns" in run:
                medians[(family + "/" + side, size)] = run[side + "_median_ns"] * 1e-9
        if "on_per_off" in run:
            medians[(family + "/on_per_off", size)] = run["on_per_off"]
    return medians


def size_rows(results, family, what, sizes, labels, goal):
    """One row comparing the largest size with the smallest."""
    if results is None:
        return Row(what, goal="<= %g" % goal)
    if isinstance(results, str):
        return Row(what, results, "", "<= %g" % goal, "error")
    times = [results.get((family, size)) for size in sizes]
    if any(time is None for time in times):
        return Row(what, "missing from the benchmark's output", "", "<= %g" % goal, "error")
    figures = ", ".join("%s: %s" % (label, seconds_text(time)) for label, time in zip(labels, times))
    return ratio_row(what, figures, times[-1] / times[0], goal)


def engine_rows(build):
    results = run_benchmark(build, "engine_keys_bench")
    sizes = [10, 1000, 100000]
    labels = [count_text(size) for size in sizes]
    return [
        size_rows(results, "engine_key/" + key, "key after N calculations: " + what, sizes, labels,
                  1.5)
        for key, what in ENGINE_KEYS
    ]


def typed_line_rows(build):
    results = run_benchmark(build, "keyboard_lines_bench")
    return [size_rows(results, "typed_line", "typed line of N bytes", [10000, 100000, 1000000],
                      ["10 KB", "100 KB", "1 MB"], 120),
            one_shot_row(results)]


def one_shot_row(results):
    """abaquin-cli's one-shot form answering an expression of 100,000 characters, from reading
    it to printing the result, against the engine evaluating the same line typed in the field."""
    what = "abaquin-cli one-shot expression of 100,000 characters, against the engine's line"
    if results is None:
        return Row(what, goal="<= 3")
    if isinstance(results, str):
        return Row(what, results, "", "<= 3", "error")
    terminal = results.get(("one_shot/terminal", 100000))
    engine = results.get(("one_shot/engine", 100000))
    if terminal is None or engine is None:
        return Row(what, "missing from the benchmark's output", "", "<= 3", "error")
    figures = "one-shot: %s, engine: %s" % (seconds_text(terminal), seconds_text(engine))
    return ratio_row(what, figures, terminal / engine, 3)


def window_rows(build):
    results = run_benchmark(build, "window_key_bench")
    rows = [size_rows(results, "window_key/calculation",
                      "window clicks 1 + 2 = after N calculations", [10, 100000],
                      [count_text(10), count_text(100000)], 1.5)]
    for key in ("digit", "backspace"):
        for blanks, shown in (("blanks", "with blanks"), ("no_blanks", "without blanks")):
            rows.append(size_rows(results, "window_typing/%s_%s" % (key, blanks),
                                  "window: %s at the end of a typed line of N characters, %s"
                                  % ("typed digit" if key == "digit" else "Backspace", shown),
                                  [100, 100000], [count_text(100), count_text(100000)], 2))
    # The record before the typed line must not count either.
    calculations = [10, 100000]
    rows.append(size_rows(results, "window_typing/digit_after_record",
                          "window: typed digit at the end of a typed line after N calculations",
                          calculations, [count_text(size) for size in calculations], 2))
    for blanks, shown in (("blanks", "with blanks"), ("no_blanks", "without blanks")):
        rows.append(paste_row(results, blanks, shown))
    rows.append(size_rows(results, "window_paste/after_record",
                          "window: Ctrl+V and Enter of 10,000 characters without blanks after N "
                          "calculations", calculations, [count_text(size) for size in calculations],
                          1.5))
    rows += journal_rows(results)
    return rows


def journal_rows(results):
    """A keypad key and a typed digit in the window keeping its record journal against the same
    window without it, after 10 and after 100,000 calculations: the two windows take turns in
    each iteration, and the ratio of the two sides' medians in each run is judged, its median over
    the runs; the figures are each side's medians. The journal's sync, which its timer runs half a
    second after a change, is shown on its own: the event loop is held for that long."""
    rows = []
    for key, shown in (("keypad", "keypad key (1 + 2 =, per key)"),
                       ("typed", "digit typed after the record")):
        for size in (10, 100000):
            what = "window: %s with the journal on / off, after %s calculations" % (
                shown, count_text(size))
            if results is None:
                rows.append(Row(what, goal="<= 1.1"))
                continue
            if isinstance(results, str):
                rows.append(Row(what, results, "", "<= 1.1", "error"))
                continue
            off = results.get(("window_journal/%s/off" % key, size))
            on = results.get(("window_journal/%s/on" % key, size))
            ratio = results.get(("window_journal/%s/on_per_off" % key, size))
            if off is None or on is None or ratio is None:
                rows.append(Row(what, "missing from the benchmark's output", "", "<= 1.1",
                                "error"))
                continue
            rows.append(ratio_row(what, "off: %s, on: %s" % (seconds_text(off), seconds_text(on)),
                                  ratio, 1.1))
    what = "window: the journal's sync on its timer after a calculation, after N (shown)"
    if results is None or isinstance(results, str):
        rows.append(Row(what, results or "", verdict="not run" if results is None else "error"))
        return rows
    syncs = [results.get(("window_journal/sync", size)) for size in (10, 100000)]
    if any(sync is None for sync in syncs):
        rows.append(Row(what, "missing from the benchmark's output", verdict="error"))
    else:
        rows.append(Row(what, "10: %s, 100,000: %s" % tuple(seconds_text(sync) for sync in syncs),
                        verdict="shown"))
    return rows


def paste_row(results, blanks, shown):
    """A line of 100,000 characters pasted into the window with Ctrl+V and calculated with Enter,
    against the same paste and Enter on abaquin-cli's calculator (the headless window its scripts
    play on, without the toolkit). The window may add a fixed cost of its own, whatever the
    line: that of the same paste and Enter of a 100-character line, measured in the same run.

    With blanks the goal is window(100,000) - window(100) <= 3 x abaquin-cli(100,000), shown as
    the ratio of the two sides. Without blanks the record Enter writes is twice as long as the
    line and the line may break anywhere, and the window is judged against what Qt itself needs:
    window(100,000) - window(100) <= abaquin-cli(100,000) + 1.25 x layout(100,000), where layout
    is Qt laying out whole, in one QTextLayout each, in the field's font and width, the characters
    the window shows: the pasted line and the record Enter writes, broken where the field breaks
    them (the benchmark's timeWholeLayout). It is shown as the
    ratio of the two sides, at most 1."""
    what = ("window: Ctrl+V and Enter of 100,000 characters, less those of 100, against "
            "abaquin-cli%s, %s" % ("" if blanks == "blanks" else " + 1.25 x Qt's layout", shown))
    goal = 3 if blanks == "blanks" else 1
    if results is None:
        return Row(what, goal="<= %g" % goal)
    if isinstance(results, str):
        return Row(what, results, "", "<= %g" % goal, "error")
    short = results.get(("window_paste/window_" + blanks, 100))
    long = results.get(("window_paste/window_" + blanks, 100000))
    cli = results.get(("window_paste/headless_" + blanks, 100000))
    layout = 0.0
    if blanks == "no_blanks":
        layout = results.get(("window_paste/qt_layout_no_blanks", 100000))
    if short is None or long is None or cli is None or layout is None:
        return Row(what, "missing from the benchmark's output", "", "<= %g" % goal, "error")
    figures = "window 100: %s, 100,000: %s; abaquin-cli 100,000: %s" % (
        seconds_text(short), seconds_text(long), seconds_text(cli))
    if blanks == "blanks":
        return ratio_row(what, figures, (long - short) / cli, goal)
    figures += "; Qt's layout 100,000: %s" % seconds_text(layout)
    return ratio_row(what, figures, (long - short) / (cli + 1.25 * layout), goal)


def startup_rows(build, source):
    # The goal is judged on the processor time, user and system, all threads, that each program
    # has used when it hands its first frame to the X server (noted inside the program by
    # bench/startup/first_frame_clock.cpp): on a shared machine the time on the clock to that
    # frame is stretched by whatever else runs, by more the longer a program runs, while the work
    # done hardly moves. The clock time is shown beside it, as the user feels it, with its ratio.
    time_what = "start-up processor time to drawn window, against a bare Qt dialog"
    clock_what = "start-up clock time to drawn window (shown, not judged)"
    memory_what = "start-up resident memory, against a bare Qt dialog"
    # With the journal a killed window left holding a 10 MB record: the window is drawn first, at
    # the same goal, and restores the record after its first frame, which startup.py checks.
    record_floor_what = ("start-up processor time to drawn window with a 10 MB record to restore, "
                         "against a bare Qt dialog")
    record_empty_what = ("start-up processor time to drawn window with a 10 MB record to restore, "
                         "against the empty start")
    script = os.path.join(source, "bench", "startup", "startup.py")
    if not os.path.exists(script) or not os.path.isdir(os.path.join(build, "bench", "startup")):
        goal = "<= %g" % STARTUP_TIME_GOAL
        return [Row(time_what, goal=goal), Row(clock_what),
                Row(memory_what, goal="<= floor + 5 MB"), Row(record_floor_what, goal=goal),
                Row(record_empty_what, goal=goal)]
    result = os.path.join(build, "bench", "startup", "startup.json")
    if os.path.exists(result):
        os.remove(result)
    progress("running the start-up script")
    # The start-up benchmark's own target knows the script's arguments and writes startup.json.
    done = subprocess.run(["cmake", "--build", build, "--target", "bench_startup"],
                          capture_output=True, text=True, errors="replace")
    try:
        with open(result, encoding="utf-8") as file:
            figures = json.load(file)
        floor_ms, abaquin_ms = float(figures["floor_ms"]), float(figures["abaquin_ms"])
        floor_cpu, abaquin_cpu = float(figures["floor_cpu_ms"]), float(figures["abaquin_cpu_ms"])
        floor_kb, abaquin_kb = float(figures["floor_rss_kb"]), float(figures["abaquin_rss_kb"])
        runs = figures["runs"]
    except (OSError, ValueError, KeyError, TypeError) as error:
        if done.returncode != 0:
            # The script's own complaint, among the build tool's lines.
            said = [line for line in (done.stdout + done.stderr).splitlines()
                    if line.strip() and not line.startswith(("[", "FAILED:", "cd ", "ninja:"))]
            reason = said[0] if said else "bench_startup failed (exit status %d)" % done.returncode
        else:
            reason = "no figures in %s: %s" % (result, error)
        goal = "<= %g" % STARTUP_TIME_GOAL
        return [Row(time_what, reason, "", goal, "error"), Row(clock_what, reason, verdict=""),
                Row(memory_what, reason, "", "<= floor + 5 MB", "error"),
                Row(record_floor_what, reason, "", goal, "error"),
                Row(record_empty_what, reason, "", goal, "error")]
    time_row = ratio_row(time_what, "floor %.1f ms, abaquin %.1f ms (%s runs)"
                         % (floor_cpu, abaquin_cpu, runs), abaquin_cpu / floor_cpu,
                         STARTUP_TIME_GOAL)
    clock_row = Row(clock_what, "floor %.1f ms, abaquin %.1f ms (%s runs)"
                    % (floor_ms, abaquin_ms, runs), "%.2f" % (abaquin_ms / floor_ms), "", "shown")
    extra_kb = abaquin_kb - floor_kb
    memory_row = Row(memory_what,
                     "floor %.1f MB, abaquin %.1f MB" % (floor_kb / 1024, abaquin_kb / 1024),
                     "%+.1f MB" % (extra_kb / 1024), "<= floor + 5 MB",
                     "met" if extra_kb <= 5 * 1024 else "MISSED")
    if "record_cpu_ms" not in figures:
        # left_record was not built: no start with a record was made.
        goal = "<= %g" % STARTUP_TIME_GOAL
        return [time_row, clock_row, memory_row, Row(record_floor_what, goal=goal),
                Row(record_empty_what, goal=goal)]
    record_cpu = float(figures["record_cpu_ms"])
    record_floor_row = ratio_row(record_floor_what, "floor %.1f ms, with the record %.1f ms"
                                 % (floor_cpu, record_cpu), record_cpu / floor_cpu,
                                 STARTUP_TIME_GOAL)
    record_empty_row = ratio_row(record_empty_what,
                                 "empty %.1f ms, with the record %.1f ms (restored %.0f ms after "
                                 "the first frame, at %.0f ms of processor time)"
                                 % (abaquin_cpu, record_cpu, float(figures["record_restored_ms"]),
                                    float(figures["record_restored_cpu_ms"])),
                                 record_cpu / abaquin_cpu, STARTUP_TIME_GOAL)
    return [time_row, clock_row, memory_row, record_floor_row, record_empty_row]


def print_table(rows):
    header = Row("what", "figures (medians)", "ratio", "goal", "result")
    table = [header] + rows
    fields = ["what", "figures", "ratio", "goal", "verdict"]
    widths = {field: max(len(getattr(row, field)) for row in table) for field in fields}
    for index, row in enumerate(table):
        cells = [getattr(row, field).ljust(widths[field]) for field in fields]
        print("  ".join(cells).rstrip())
        if index == 0:
            print("  ".join("-" * widths[field] for field in fields).rstrip())


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    rows = engine_rows(build) + typed_line_rows(build) + window_rows(build)
    rows += startup_rows(build, source)
    print()
    print_table(rows)
    load = os.getloadavg()
    print("\nload average at the end (1, 5, 15 min): %.2f %.2f %.2f" % load)
    failed = [row for row in rows if row.verdict in ("MISSED", "error")]
    if failed:
        print("%d of %d goals not met" % (len(failed), len(rows)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
