#!/usr/bin/env python3
"""The one-shot form, `abaquin-cli EXPRESSION...`, as a shell script uses it: what it prints on
standard output and standard error, and its exit status.

Usage: one_shot.py ABAQUIN_CLI VERSION. Runs every case and lists the ones that fail. Every run
has a state folder of its own, which none of them may write into: only a person at a terminal
has a history.
"""
import os
import subprocess
import sys
import tempfile

# name, arguments, standard output, a piece of standard error ("" when it must stay empty),
# exit status
CASES = [
    ("a calculation, with precedence", ["2+3x4"], "14.00\n", "", 0),
    ("the words joined by blanks", ["2", "+", "3", "x", "4"], "14.00\n", "", 0),
    ("decimals by option", ["--dec", "4", "sqrt(2)"], "1.4142\n", "", 0),
    ("an option written with =", ["--dec=0", "7/2"], "4\n", "", 0),
    ("a base by option: the result as the field shows it", ["--base", "16", "FF+1"],
     " 100\n", "", 0),
    # SCIENCE writes twelve significant digits in the result field, keeping the point of an
    # integer; in radians atan(1) is pi/4.
    ("the mode by option", ["--mode", "science", "inv(8)"], "0.125\n", "", 0),
    ("the angle unit by option", ["--mode", "SCIENCE", "--angle", "RAD", "atan(1)"],
     "0.785398163397\n", "", 0),
    ("the tax rate by option", ["--mode", "finance", "--rate", "10", "100T"], "110.00\n", "", 0),
    ("the sexagesimal mode", ["--mode", "sexa", "1h30m+45s"], " 1h/° 30mn 45s\n", "", 0),
    ("-- before an expression", ["--", "1+1"], "2.00\n", "", 0),
    ("an error: the status line on standard error", ["1/0"], "",
     "La division par zéro n'est pas possible!", 1),
    ("a character refused", ["2+3y"], "", "'y': Caractère invalide.", 1),
    ("an unknown name", ["foo(3)"], "", "Nom inconnu : foo.", 1),
    ("a scientific function outside SCIENCE: its key's message", ["sin(30)"], "",
     "s = sin{ }: opérateur  valide qu'en mode SCIENCE.", 1),
    ("a setting the calculator refuses", ["--dec", "12", "1"], "",
     "'12': nombre de décimales invalide.", 2),
    ("an unknown mode", ["--mode", "xyz", "1"], "", "Mode inconnu : xyz.", 2),
    ("an unknown option", ["--decimals", "2", "1"], "", "unknown option --decimals", 2),
    ("an option without its value", ["1", "--dec"], "", "--dec needs a value", 2),
    ("a blank expression", ["--dec", "2", " "], "", "no expression", 2),
    ("a command instead of a calculation", [":mem"], "", "the : commands", 2),
    ("--help", ["--help"], None, "", 0),
    ("without grouping for a script", ["--plain", "--dec", "0", "2^20"], "1048576\n", "", 0),
    ("without the blank of a positive value", ["--plain", "--base", "16", "FF+1"], "100\n", "",
     0),
    # Words are joined by blanks; one word alone cannot pass the system's limit of an argument.
    ("an expression over the longest line", ["1" * 120000] * 9, "", "trop longue", 1),
    ("a long expression is answered whole", ["+".join(["1"] * 50000)], "50,000.00\n", "", 0),
]

# Lines as people write them: read into the calculator's own keys, or refused whole with the
# place named and status 1; never answered wrong.
NOTATIONS = [
    ("a minus after an operator is the sign", "2*-3", "-6.00\n", "", 0),
    ("a minus after the power", "2^-1", "0.50\n", "", 0),
    ("a minus at the start", "-3+2", "-1.00\n", "", 0),
    ("a number before a parenthesis multiplies", "2(3+4)", "14.00\n", "", 0),
    ("a number before a function multiplies", "2sqrt(9)", "6.00\n", "", 0),
    ("a number before a constant multiplies", "2pi", "6.28\n", "", 0),
    ("a decimal comma", "1,5+1", "", "Colonne 2 : La virgule ne sépare que les milliers", 1),
    ("a comma that groups thousands", "1,000+1", "1,001.00\n", "", 0),
    ("a percentage added", "200+10%", "220.00\n", "", 0),
    ("a percentage taken off", "59.90-30%", "41.93\n", "", 0),
    ("a percentage of", "240x15%", "36.00\n", "", 0),
    ("a percentage of, with the times sign", "240×15%", "36.00\n", "", 0),
    ("a percentage after a sum", "1+200+10%", "", "Colonne 9 : Le pourcentage", 1),
    ("a percentage alone", "50%", "", "Colonne 3 : Le pourcentage", 1),
    ("the factorial", "5!", "", "Colonne 2 : La factorielle", 1),
    ("the factorial by name", "fact(5)", "", "La factorielle", 1),
    ("a sign before a parenthesis", "-(2+3)", "", "Colonne 1 : Le signe", 1),
    ("two signs", "2x--3", "", "Colonne 4 : Le signe", 1),
    ("the exponent outside SCIENCE", "1e3", "", "Colonne 2 : 'e': opérateur  valide", 1),
]

# Piped lines: each answers with its own calculation, and a refused line leaves nothing behind.
PIPED = [
    ("the settings apply to piped lines", ["--dec", "4"], "1/3\n",
     "  1 / 3 = 0.3333>\n= 0.3333\n"),
    ("after a refused factorial the next line stands alone", [], "5!\n3\n",
     "  3 = 3.00>\n= 3.00\n"),
    ("after a refused exponent the next line stands alone", [], "1e3\n1\n",
     "  1 = 1.00>\n= 1.00\n"),
    ("a line that continues prints its own part", [], "2+3\nx3\n",
     "  x 3 = 15.00>\n= 15.00\n"),
]

# The names of the functions: each line, in a mode that takes it, with the result the calculator
# gives its translation. NORMAL shows two decimals; SCIENCE shows significant digits and keeps
# the point of an integer.
NAMES = [
    ("NORMAL", "sqrt(9)", "3.00"),
    ("NORMAL", "cbrt(27)", "3.00"),
    ("NORMAL", "inv(4)", "0.25"),
    ("NORMAL", "sq(3)", "9.00"),
    ("NORMAL", "sqrt(sq(3)+sq(4))", "5.00"),
    ("NORMAL", "pi", "3.14"),
    ("NORMAL", "π/pi", "1.00"),
    ("SCIENCE", "sin(0)", "0."),
    ("SCIENCE", "cos(0)", "1."),
    ("SCIENCE", "tan(0)", "0."),
    ("SCIENCE", "asin(0)", "0."),
    # The degree's factor is 0.01745329, not pi/180: acos(0) is 90.0000129943923 degrees.
    ("SCIENCE", "acos(0)", "90.0000129944"),
    ("SCIENCE", "atan(0)", "0."),
    ("SCIENCE", "ln(1)", "0."),
    ("SCIENCE", "log(1000)", "3."),
    ("SCIENCE", "exp(0)", "1."),
    ("SCIENCE", "2xsqrt(cos(0)+3)", "4."),
    ("SCIENCE", "sqrt(sin(0)+sq(3))", "3."),
]


STATE = tempfile.TemporaryDirectory()


def run(program, arguments, given=""):
    return subprocess.run([program, *arguments], capture_output=True, text=True, timeout=60,
                          encoding="utf-8", input=given,
                          env=dict(os.environ, XDG_STATE_HOME=STATE.name))


def main():
    program, version = sys.argv[1], sys.argv[2]
    cases = list(CASES)
    cases.append(("--version", ["--version"], f"abaquin-cli (Abaquin {version})\n", "", 0))
    for mode, line, result in NAMES:
        cases.append((f"the name line {line}", ["--mode", mode, line], result + "\n", "", 0))
    for name, line, output, error, status in NOTATIONS:
        cases.append((f"{name}: {line}", [line], output, error, status))
    failures = []
    for name, arguments, output, error, status in cases:
        done = run(program, arguments)
        problems = []
        if done.returncode != status:
            problems.append(f"status {done.returncode}, not {status}")
        if output is not None and done.stdout != output:
            problems.append(f"printed {done.stdout!r}, not {output!r}")
        if output is None and not done.stdout.startswith("usage: abaquin-cli"):
            problems.append(f"printed {done.stdout!r} instead of the usage")
        if error == "" and done.stderr != "":
            problems.append(f"wrote {done.stderr!r} to standard error")
        if error != "" and error not in done.stderr:
            problems.append(f"wrote {done.stderr!r} to standard error, without {error!r}")
        if problems:
            failures.append(f"{name} ({' '.join(arguments)}): " + "; ".join(problems))
    failures += check_piped(program)
    failures += check_state_untouched(program)
    for failure in failures:
        print("FAILED:", failure)
    total = len(cases) + len(PIPED) + 2
    print(f"{total - len(failures)} of {total} cases pass")
    return 1 if failures else 0


# Each piped line prints its own calculation, result and status, some ninety bytes: a thousand
# lines stay far below what reprinting the whole record after each would write (megabytes).
THOUSAND_LINES_BOUND = 1000 * 150


def check_piped(program):
    failures = []
    lines = "".join(f"{n}+1\n" for n in range(1, 1001))
    done = run(program, [], lines)
    if done.returncode != 0 or "= 1,001.00\n" not in done.stdout:
        failures.append(f"a thousand piped lines: status {done.returncode}")
    if len(done.stdout.encode()) > THOUSAND_LINES_BOUND:
        failures.append(f"a thousand piped lines wrote {len(done.stdout.encode())} bytes")
    for name, arguments, given, ending in PIPED:
        done = run(program, arguments, given)
        if done.returncode != 0 or ending not in done.stdout:
            failures.append(f"{name}: status {done.returncode}, printed {done.stdout!r}")
    return failures


def check_state_untouched(program):
    """After every run above and an event script, the state folder is as it was made: empty."""
    failures = []
    if run(program, ["--script", "-"], "click 1005\nshow\n").returncode != 0:
        failures.append("the event script failed")
    if written := os.listdir(STATE.name):
        failures.append(f"the runs wrote {written!r} into the state folder")
    return failures


if __name__ == "__main__":
    sys.exit(main())
