#!/usr/bin/env python3
"""Checks that every folder of the program includes only folders on floors below its own.

Usage: check_floors.py SOURCE_DIR. Prints each include that breaks the rule and fails if any does.
The floors, lowest first; folders on one floor may include each other only where they are the
same folder (ui/script is part of the ui floor).
"""
import pathlib
import re
import sys

FLOORS = {
    "resources": 0,
    "core": 1,
    "numbers": 2,
    "ops": 3,
    "ui": 4,
    "ui/script": 4,
    "ui/qt": 5,
    "cli": 5,
}
# Folders on one floor that are one room: they may include each other.
ROOMS = {"ui": "ui", "ui/script": "ui", "ui/qt": "ui/qt", "cli": "cli"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The floor folder a repository path lies in, or None outside the program's floors."""
    parts = pathlib.PurePosixPath(path).parts
    for depth in (2, 1):
        name = "/".join(parts[:depth])
        if len(parts) > depth and name in FLOORS:
            return name
    return None


def allowed(source, target):
    if FLOORS[target] < FLOORS[source]:
        return True
    return ROOMS.get(source, source) == ROOMS.get(target, target)


def main():
    root = pathlib.Path(sys.argv[1])
    faults = []
    for path in sorted(root.glob("**/*")):
        if path.suffix not in (".h", ".cpp") or "build" in path.relative_to(root).parts[0]:
            continue
        source = folder_of(path.relative_to(root).as_posix())
        if source is None:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = folder_of(match.group(1))
            if target is not None and not allowed(source, target):
                faults.append(f"{path.relative_to(root)}:{number}: {source} includes {match.group(1)}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} includes reach a floor that is not below their own")
        return 1
    print("every include reaches a floor below its own")
    return 0


if __name__ == "__main__":
    sys.exit(main())
