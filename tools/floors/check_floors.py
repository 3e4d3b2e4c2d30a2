#!/usr/bin/env python3
"""Keeps the source tree's floors honest: a file may only include headers
from its own room or from the rooms below it.

Usage: check_floors.py [--root DIR]

Exit status: 0 when clean, 1 when a forbidden include was found, 2 on a
usage error.
"""

import argparse
import os
import re
import sys
from pathlib import Path

# room: (what it owns, relative to the root; rooms it may include besides itself)
# Rooms on the same floor (display, alarms, cloud, metrics, mqtt) are deliberately absent
# from one another's lists, and the monitor never meets the service manager.
ROOMS = {
    "platform": (["src/platform"], []),
    "common": (["src/common"], ["platform"]),
    "sensor": (["src/monitor/sensor"], ["common", "platform"]),
    "display": (["src/monitor/display"], ["sensor", "common", "platform"]),
    "alarms": (["src/monitor/alarms"], ["sensor", "common", "platform"]),
    "cloud": (["src/monitor/cloud"], ["sensor", "common", "platform"]),
    "metrics": (["src/monitor/metrics"], ["sensor", "common", "platform"]),
    "mqtt": (["src/monitor/mqtt"], ["sensor", "common", "platform"]),
    "shell": (["src/monitor/shell", "src/monitor/main.cpp"],
              ["sensor", "display", "alarms", "cloud", "metrics", "mqtt", "common", "platform"]),
    "service_manager": (["src/service_manager"], ["common", "platform"]),
}

CHECKED_TREES = ("src", "tests")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
TEST_SUPPORT = "tests/support"
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def _test_mirror(owned):
    """tests/ mirrors src/ without the leading "src/"."""
    return "tests/" + owned.removeprefix("src/")


def _owns(owned, rel):
    return rel == owned or rel.startswith(owned + "/")


def room_of(rel):
    """Returns (room, is_test) for a root-relative posix path; room is None
    for anything the table does not claim."""
    for room, (owned_paths, _) in ROOMS.items():
        for owned in owned_paths:
            if _owns(owned, rel):
                return room, False
            if _owns(_test_mirror(owned), rel):
                return room, True
    return None, False


def include_lines(path):
    """Yields (line number, quoted include) for every quoted include."""
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, start=1):
            match = INCLUDE_LINE.match(line)
            if match:
                yield number, match.group(1)


def search_folders(root, rel, is_test_file):
    own = (root / rel).parent
    folders = [own, root / "src"]
    if is_test_file:
        folders += [root / TEST_SUPPORT, own]
    return folders


def resolve(root, rel, name, is_test_file):
    """Root-relative path of the file the compiler would pick, or None when
    the header lives outside the tree (system, Qt or generated headers)."""
    for folder in search_folders(root, rel, is_test_file):
        candidate = Path(os.path.normpath(folder / name))
        if candidate.is_file():
            try:
                return candidate.relative_to(root).as_posix()
            except ValueError:
                return None
    return None


def may_include(room, is_test, target_room, target_is_test):
    if target_room is None or target_room == room:
        return True
    if is_test and target_is_test:
        # Another room's test helpers are that room's business, even if
        # the room sits lower: share them through tests/support instead.
        return False
    return target_room in ROOMS[room][1]


def source_files(root):
    for tree in CHECKED_TREES:
        for folder, subfolders, files in os.walk(root / tree):
            subfolders.sort()
            for name in sorted(files):
                if Path(name).suffix in SOURCE_SUFFIXES:
                    yield (Path(folder) / name).relative_to(root).as_posix()


def file_violations(root, rel):
    room, is_test = room_of(rel)
    if room is None:
        return []
    found = []
    for number, name in include_lines(root / rel):
        target = resolve(root, rel, name, is_test)
        if target is None:
            continue
        target_room, target_is_test = room_of(target)
        if not may_include(room, is_test, target_room, target_is_test):
            found.append(f"{rel}:{number}: {room} must not include "
                         f"{target} ({target_room})")
    return found


def check_tree(root):
    """Returns (violation lines, number of files looked at)."""
    root = Path(root).resolve()
    violations = []
    checked = 0
    for rel in source_files(root):
        checked += 1
        violations += file_violations(root, rel)
    return violations, checked


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path,
                        default=Path(__file__).resolve().parents[2],
                        help="repository root (default: the one holding "
                             "this script)")
    arguments = parser.parse_args(argv)
    if not (arguments.root / "src").is_dir():
        parser.error(f"{arguments.root} has no src/ folder")
    return arguments


def main(argv=None):
    arguments = parse_arguments(argv)
    violations, checked = check_tree(arguments.root)
    for line in violations:
        print(line)
    if violations:
        print(f"floors: {len(violations)} forbidden include(s) "
              f"in {checked} files checked")
        return 1
    print(f"floors: clean, {checked} files checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
