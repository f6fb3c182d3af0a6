#!/usr/bin/env python3
"""Start-up time and memory of abaquin next to the floor Qt sets.

Starts a virtual X display of its own (Xvfb -br, so a window not yet drawn is black), then times
abaquin and floor_dialog, a bare Qt dialog of the same size and controls, from exec to a drawn
window with startup_probe: one warm-up run of each, then RUNS runs of each, alternating. Prints
the medians of the processor time used by the first frame (noted inside each program by
first_frame_clock as the frame is handed to the X server), of the time on the clock to it, and
of the resident memory after start; with --json, writes them to FILE.

With --left-record, abaquin is also started, in the same alternation, on the journal a window
killed with a long record (--record-bytes, 10 MB unless told) leaves, written once by
left_record and copied into a state folder of the run's own for each start. The window must be
drawn first, as fast as on an empty start, and restore the record after its first frame: each of
these starts fails unless the journal left is still there at the first frame and then goes, which
the window does once the record is safe in its own journal, and the record is then whole there.

usage: startup.py [--build DIR | --abaquin EXE --floor EXE --probe EXE --frames LIBRARY
                                 [--left-record EXE]]
                  [--runs N] [--record-bytes N] [--json FILE]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

# abaquin may use this much more processor time than the floor by its first frame, and hold this
# much more memory.
TIME_GOAL = 1.10
MEMORY_GOAL_KB = 5 * 1024


def fail(message):
    print("startup: " + message, file=sys.stderr)
    sys.exit(1)


def start_display():
    """Starts Xvfb on a display it picks itself; returns (process, display name)."""
    xvfb = shutil.which("Xvfb")
    if xvfb is None:
        fail("Xvfb is not installed")
    read_end, write_end = os.pipe()
    process = subprocess.Popen(
        [xvfb, "-displayfd", str(write_end), "-br", "-nolisten", "tcp",
         "-screen", "0", "1280x1024x24"],
        pass_fds=(write_end,),
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    os.close(write_end)
    # Xvfb writes the display number once it accepts connections.
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number.isdigit():
        process.kill()
        process.wait()
        fail("Xvfb did not start")
    return process, ":" + number


def environment(display, runtime):
    """The same environment for every program: the X11 platform, no Qt debugging or settings."""
    env = {
        name: value
        for name, value in os.environ.items()
        if not name.startswith("QT_") and name not in ("WAYLAND_DISPLAY", "DISPLAY")
    }
    env["DISPLAY"] = display
    env["QT_QPA_PLATFORM"] = "xcb"
    env["XDG_RUNTIME_DIR"] = runtime
    # The window keeps its record and its one setting under these folders: the run's own, never
    # the user's, and empty, so that no record of an earlier run is restored.
    for variable in ("XDG_STATE_HOME", "XDG_CONFIG_HOME"):
        env[variable] = tempfile.mkdtemp(prefix="abaquin-bench-")
    return env


def probe(tools, command, env, settle, options=()):
    """One start: a dict of drawn_ms, map_ms, cpu_ms, width, height, rss_kb, drawn_rss_kb, and
    what `options` of the probe's add."""
    result = subprocess.run(
        [tools.probe, "--settle", str(settle), "--frames", tools.frames] + list(options) + command,
        env=env,
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
        timeout=120,
    )
    if result.returncode != 0:
        fail("%s: %s" % (os.path.basename(command[0]), result.stderr.strip()))
    fields = dict(word.split("=", 1) for word in result.stdout.split())
    return {name: float(value) for name, value in fields.items()}


def write_left_record(tools, env, record_bytes):
    """Writes, in a state folder of its own, the journal a window killed with a record of at least
    `record_bytes` bytes leaves; returns (that folder, the journal's name)."""
    template = tempfile.mkdtemp(prefix="abaquin-left-record-")
    written = subprocess.run([tools.left_record, "write", str(record_bytes)],
                             env=dict(env, XDG_STATE_HOME=template), stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, timeout=600)
    if written.returncode != 0:
        shutil.rmtree(template, ignore_errors=True)
        fail("left_record: %s" % written.stderr.strip())
    path = written.stdout.split()[0]
    return template, os.path.basename(path)


def probe_with_record(tools, env, left, settle, record_bytes):
    """One start of abaquin on a copy of the journal left: the probe's figures, once the record
    is found restored after the first frame."""
    template, journal = left
    state = tempfile.mkdtemp(prefix="abaquin-bench-")
    try:
        shutil.copytree(os.path.join(template, "abaquin"), os.path.join(state, "abaquin"))
        env = dict(env, XDG_STATE_HOME=state)
        # The window drops the journal it restored from only once the record is safe in its
        # own: the probe sees whether it was still there at the first frame, and waits for it
        # to go.
        run = probe(tools, [tools.abaquin], env, settle,
                    ["--left", os.path.join(state, "abaquin", journal)])
        if run.get("left_at_frame") != 1:
            fail("abaquin restored the record left before its first frame")
        if run.get("restored_ms", -1) < 0:
            fail("abaquin had not restored the record left by the probe's timeout")
        checked = subprocess.run([tools.left_record, "check", str(record_bytes)], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                 timeout=600)
        if checked.returncode != 0:
            fail("after abaquin restored the record: %s" % checked.stderr.strip())
        return run
    finally:
        shutil.rmtree(state, ignore_errors=True)


def tools_from(arguments):
    if arguments.build:
        build = arguments.build
        arguments.abaquin = arguments.abaquin or os.path.join(build, "abaquin")
        tools = os.path.join(build, "bench", "startup")
        arguments.floor = arguments.floor or os.path.join(tools, "floor_dialog")
        arguments.probe = arguments.probe or os.path.join(tools, "startup_probe")
        arguments.frames = arguments.frames or os.path.join(tools, "libfirst_frame_clock.so")
        # Without left_record built, abaquin is started on an empty state folder only.
        left_record = os.path.join(tools, "left_record")
        if not arguments.left_record and os.access(left_record, os.X_OK):
            arguments.left_record = left_record
    for name in ("abaquin", "floor", "probe"):
        path = getattr(arguments, name)
        if not path or not os.access(path, os.X_OK):
            fail("no %s program at %s (give --build DIR or --%s EXE)" % (name, path, name))
    if not arguments.frames or not os.path.isfile(arguments.frames):
        fail("no first_frame_clock library at %s (give --build DIR or --frames LIBRARY)"
             % arguments.frames)
    if arguments.left_record and not os.access(arguments.left_record, os.X_OK):
        fail("no left_record program at %s" % arguments.left_record)
    return arguments


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", help="the build directory that holds all three programs")
    parser.add_argument("--abaquin", help="the calculator")
    parser.add_argument("--floor", help="floor_dialog")
    parser.add_argument("--probe", help="startup_probe")
    parser.add_argument("--frames", help="first_frame_clock, the library the probe loads into each")
    parser.add_argument("--left-record",
                        help="left_record: with it, abaquin is also started on a long record left")
    parser.add_argument("--record-bytes", type=int, default=10 * 1024 * 1024,
                        help="the size of the record left (default 10 MB)")
    parser.add_argument("--runs", type=int, default=15, help="runs of each (default 15)")
    parser.add_argument("--settle", type=int, default=200,
                        help="ms after the first frame at which the memory is read (default 200)")
    parser.add_argument("--json", metavar="FILE", help="where to write the medians")
    arguments = parser.parse_args()
    if arguments.runs < 1:
        fail("--runs must be at least 1")
    tools = tools_from(arguments)

    xvfb, display = start_display()
    runtime = tempfile.mkdtemp(prefix="abaquin-startup-")
    left = None
    try:
        env = environment(display, runtime)
        if tools.left_record:
            left = write_left_record(tools, env, arguments.record_bytes)
        # The warm-up run of abaquin also gives the window's size in pixels, which the floor takes.
        first = probe(tools, [tools.abaquin], env, arguments.settle)
        size = "%dx%d" % (first["width"], first["height"])
        floor_command = [tools.floor, "--size", size]
        probe(tools, floor_command, env, arguments.settle)
        floor, abaquin, restoring = [], [], []
        for _ in range(arguments.runs):
            floor.append(probe(tools, floor_command, env, arguments.settle))
            abaquin.append(probe(tools, [tools.abaquin], env, arguments.settle))
            if left:
                restoring.append(probe_with_record(tools, env, left, arguments.settle,
                                                   arguments.record_bytes))
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)
        if left:
            shutil.rmtree(left[0], ignore_errors=True)

    def median(runs, field):
        return statistics.median(run[field] for run in runs)

    floor_ms, abaquin_ms = median(floor, "drawn_ms"), median(abaquin, "drawn_ms")
    if any(run["cpu_ms"] < 0 for run in floor + abaquin + restoring):
        fail("the processor time of a program could not be read")
    floor_cpu, abaquin_cpu = median(floor, "cpu_ms"), median(abaquin, "cpu_ms")
    floor_rss, abaquin_rss = median(floor, "rss_kb"), median(abaquin, "rss_kb")
    # The goal is on the processor time by the first frame: a loaded machine stretches the time
    # on the clock, which is shown beside it, far more than the work done.
    ratio = abaquin_cpu / floor_cpu
    print("start-up on Xvfb, window %s, medians of %d runs each:" % (size, arguments.runs))
    print("           processor     clock    memory")
    print("  floor    %7.1f ms  %7.1f ms  %7d kB" % (floor_cpu, floor_ms, floor_rss))
    print("  abaquin  %7.1f ms  %7.1f ms  %7d kB" % (abaquin_cpu, abaquin_ms, abaquin_rss))
    print("  processor time  %.2f x the floor (goal: at most %.2f)%s"
          % (ratio, TIME_GOAL, "" if ratio <= TIME_GOAL else "  OVER"))
    print("  clock time      %.2f x the floor" % (abaquin_ms / floor_ms))
    print("  memory  %+d kB over the floor (goal: at most %+d)%s"
          % (abaquin_rss - floor_rss, MEMORY_GOAL_KB,
             "" if abaquin_rss - floor_rss <= MEMORY_GOAL_KB else "  OVER"))
    figures = {
        "floor_ms": round(floor_ms, 2),
        "abaquin_ms": round(abaquin_ms, 2),
        "floor_cpu_ms": round(floor_cpu, 2),
        "abaquin_cpu_ms": round(abaquin_cpu, 2),
        "ratio": round(ratio, 3),
        "floor_rss_kb": int(floor_rss),
        "abaquin_rss_kb": int(abaquin_rss),
        "runs": arguments.runs,
    }
    if restoring:
        record_cpu, record_ms = median(restoring, "cpu_ms"), median(restoring, "drawn_ms")
        restored_ms = median(restoring, "restored_ms")
        restored_cpu = median(restoring, "restored_cpu_ms")
        print("  with a record of %d bytes left, restored %.0f ms after the first frame, at "
              "%.0f ms of processor time:" % (arguments.record_bytes, restored_ms, restored_cpu))
        print("  record   %7.1f ms  %7.1f ms" % (record_cpu, record_ms))
        print("  processor time  %.2f x the floor (goal: at most %.2f)%s, %.2f x the empty start"
              % (record_cpu / floor_cpu, TIME_GOAL,
                 "" if record_cpu / floor_cpu <= TIME_GOAL else "  OVER",
                 record_cpu / abaquin_cpu))
        figures.update({
            "record_bytes": arguments.record_bytes,
            "record_cpu_ms": round(record_cpu, 2),
            "record_ms": round(record_ms, 2),
            "record_restored_ms": round(restored_ms, 2),
            "record_restored_cpu_ms": round(restored_cpu, 2),
        })
    if arguments.json:
        with open(arguments.json, "w") as out:
            json.dump(figures, out, indent=2)
            out.write("\n")


if __name__ == "__main__":
    main()
