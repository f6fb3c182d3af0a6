#!/usr/bin/env python3
"""Start-up time and memory of abaquin next to the floor Qt sets.

Starts a virtual X display of its own (Xvfb -br, so a window not yet drawn is black), then times
abaquin and floor_dialog, a bare Qt dialog of the same size and controls, from exec to a drawn
window with startup_probe: one warm-up run of each, then RUNS runs of each, alternating. Prints
the medians of the processor time used by the first frame (noted inside each program by
first_frame_clock as the frame is handed to the X server), of the time on the clock to it, and
of the resident memory after start; with --json, writes them to FILE.

usage: startup.py [--build DIR | --abaquin EXE --floor EXE --probe EXE --frames LIBRARY]
                  [--runs N] [--json FILE]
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
    """The same environment for both programs: the X11 platform, no Qt debugging or settings."""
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


def probe(tools, command, env, settle):
    """One start: a dict of drawn_ms, map_ms, cpu_ms, width, height, rss_kb, drawn_rss_kb."""
    result = subprocess.run(
        [tools.probe, "--settle", str(settle), "--frames", tools.frames] + command,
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


def tools_from(arguments):
    if arguments.build:
        build = arguments.build
        arguments.abaquin = arguments.abaquin or os.path.join(build, "abaquin")
        tools = os.path.join(build, "bench", "startup")
        arguments.floor = arguments.floor or os.path.join(tools, "floor_dialog")
        arguments.probe = arguments.probe or os.path.join(tools, "startup_probe")
        arguments.frames = arguments.frames or os.path.join(tools, "libfirst_frame_clock.so")
    for name in ("abaquin", "floor", "probe"):
        path = getattr(arguments, name)
        if not path or not os.access(path, os.X_OK):
            fail("no %s program at %s (give --build DIR or --%s EXE)" % (name, path, name))
    if not arguments.frames or not os.path.isfile(arguments.frames):
        fail("no first_frame_clock library at %s (give --build DIR or --frames LIBRARY)"
             % arguments.frames)
    return arguments


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", help="the build directory that holds all three programs")
    parser.add_argument("--abaquin", help="the calculator")
    parser.add_argument("--floor", help="floor_dialog")
    parser.add_argument("--probe", help="startup_probe")
    parser.add_argument("--frames", help="first_frame_clock, the library the probe loads into each")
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
    try:
        env = environment(display, runtime)
        # The warm-up run of abaquin also gives the window's size in pixels, which the floor takes.
        first = probe(tools, [tools.abaquin], env, arguments.settle)
        size = "%dx%d" % (first["width"], first["height"])
        floor_command = [tools.floor, "--size", size]
        probe(tools, floor_command, env, arguments.settle)
        floor, abaquin = [], []
        for _ in range(arguments.runs):
            floor.append(probe(tools, floor_command, env, arguments.settle))
            abaquin.append(probe(tools, [tools.abaquin], env, arguments.settle))
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)

    def median(runs, field):
        return statistics.median(run[field] for run in runs)

    floor_ms, abaquin_ms = median(floor, "drawn_ms"), median(abaquin, "drawn_ms")
    if any(run["cpu_ms"] < 0 for run in floor + abaquin):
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
    if arguments.json:
        with open(arguments.json, "w") as out:
            json.dump(
                {
                    "floor_ms": round(floor_ms, 2),
                    "abaquin_ms": round(abaquin_ms, 2),
                    "floor_cpu_ms": round(floor_cpu, 2),
                    "abaquin_cpu_ms": round(abaquin_cpu, 2),
                    "ratio": round(ratio, 3),
                    "floor_rss_kb": int(floor_rss),
                    "abaquin_rss_kb": int(abaquin_rss),
                    "runs": arguments.runs,
                },
                out,
                indent=2,
            )
            out.write("\n")


if __name__ == "__main__":
    main()
