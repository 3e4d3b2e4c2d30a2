#!/usr/bin/env python3
"""Plants small trees in a temporary folder and checks what the floors
checker makes of them."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import check_floors  # noqa: E402

CHECKER = HERE / "check_floors.py"

# One header per room, each including only what it may, so that every case
# starts from a tree that passes and adds the one thing it is about.
CLEAN_TREE = {
    "src/platform/Clock.h": "#pragma once\n#include <QDateTime>\n",
    "src/common/Log.h": '#include "platform/Clock.h"\n',
    "src/monitor/sensor/Reading.h": '#include "common/Log.h"\n',
    "src/monitor/display/Gauge.h": '#include "monitor/sensor/Reading.h"\n',
    "src/monitor/alarms/Rule.h": '#include "monitor/sensor/Reading.h"\n',
    "src/monitor/cloud/Upload.h": '#include "platform/Clock.h"\n',
    "src/monitor/shell/Window.h": '#include "monitor/display/Gauge.h"\n',
    "src/monitor/main.cpp": '#include "shell/Window.h"\n',
    "src/service_manager/Service.h": '#include "common/Log.h"\n',
    "src/BuildSettings.h.in": "#define VERSION \"@VERSION@\"\n",
    # Only C++ sources are read, whatever a template happens to contain.
    "src/platform/Paths.h.in": '#include "monitor/shell/Window.h"\n',
    "tests/support/FakeClock.h": '#include "platform/Clock.h"\n',
    "tests/fixtures/Scenario.h": "#pragma once\n",
    "tests/monitor/sensor/TestReading.cpp":
        '#include "monitor/sensor/Reading.h"\n#include "FakeClock.h"\n',
    "tests/monitor/sensor/FakeHid.h": '#include "Helpers.h"\n',
    "tests/monitor/sensor/Helpers.h": "#pragma once\n",
}

EVERY_LOWER_ROOM = "".join(f'#include "{header}"\n' for header in (
    "monitor/sensor/Reading.h", "monitor/display/Gauge.h",
    "monitor/alarms/Rule.h", "monitor/cloud/Upload.h", "common/Log.h",
    "platform/Clock.h"))

# (what the case is about, files added to the clean tree,
#  the checker's report, word for word)
CASES = [
    ("clean tree", {}, []),
    ("sensor including display",
     {"src/monitor/sensor/Link.cpp":
          '#include "common/Log.h"\n#include "monitor/display/Gauge.h"\n'},
     ["src/monitor/sensor/Link.cpp:2: sensor must not include "
      "src/monitor/display/Gauge.h (display)"]),
    ("display including alarms, sideways",
     {"src/monitor/display/Chart.hpp": '#include "monitor/alarms/Rule.h"\n'},
     ["src/monitor/display/Chart.hpp:1: display must not include "
      "src/monitor/alarms/Rule.h (alarms)"]),
    ("cloud including display, sideways",
     {"src/monitor/cloud/Post.cc": '#include "monitor/display/Gauge.h"\n'},
     ["src/monitor/cloud/Post.cc:1: cloud must not include "
      "src/monitor/display/Gauge.h (display)"]),
    ("common including the monitor shell",
     {"src/common/Strings.cpp": '  #  include "monitor/shell/Window.h"\n'},
     ["src/common/Strings.cpp:1: common must not include "
      "src/monitor/shell/Window.h (shell)"]),
    ("platform including common",
     {"src/platform/Shell.cpp": '#include "common/Log.h"\n'},
     ["src/platform/Shell.cpp:1: platform must not include "
      "src/common/Log.h (common)"]),
    ("shell and main.cpp including every lower room",
     {"src/monitor/shell/Everything.cpp": EVERY_LOWER_ROOM,
      "src/monitor/main.cpp": EVERY_LOWER_ROOM},
     []),
    ("service manager including the monitor",
     {"src/service_manager/Watch.cpp":
          '#include "platform/Clock.h"\n#include "monitor/sensor/Reading.h"\n'},
     ["src/service_manager/Watch.cpp:2: service_manager must not include "
      "src/monitor/sensor/Reading.h (sensor)"]),
    ("monitor including the service manager",
     {"src/monitor/shell/Restart.cpp": '#include "service_manager/Service.h"\n'},
     ["src/monitor/shell/Restart.cpp:1: shell must not include "
      "src/service_manager/Service.h (service_manager)"]),
    ("relative include crossing sideways",
     {"src/monitor/alarms/Sound.cpp": '#include "../display/Gauge.h"\n'},
     ["src/monitor/alarms/Sound.cpp:1: alarms must not include "
      "src/monitor/display/Gauge.h (display)"]),
    ("relative include climbing out of a lower room",
     {"src/monitor/sensor/sub/Port.cpp": '#include "../../shell/Window.h"\n'},
     ["src/monitor/sensor/sub/Port.cpp:1: sensor must not include "
      "src/monitor/shell/Window.h (shell)"]),
    ("own folder wins over src/",
     {"src/common/monitor/shell/Window.h": "#pragma once\n",
      "src/common/Uses.cpp": '#include "monitor/shell/Window.h"\n'},
     []),
    ("main.cpp belongs to shell",
     {"src/monitor/sensor/Probe.cpp": '#include "../main.cpp"\n'},
     ["src/monitor/sensor/Probe.cpp:1: sensor must not include "
      "src/monitor/main.cpp (shell)"]),
    ("missing and generated headers",
     {"src/monitor/sensor/Build.cpp":
          '#include "BuildSettings.h"\n#include "ui_Window.h"\n'
          '#include "Build.moc"\n#include "moc_Build.cpp"\n'
          '#include "monitor/shell/Gone.h"\n#include <monitor/shell/Window.h>\n'},
     []),
    ("sensor test including display sources",
     {"tests/monitor/sensor/TestLink.cpp":
          '#include "FakeClock.h"\n#include "monitor/display/Gauge.h"\n'},
     ["tests/monitor/sensor/TestLink.cpp:2: sensor must not include "
      "src/monitor/display/Gauge.h (display)"]),
    ("sensor test including support, fixtures and its own helpers",
     {"tests/monitor/sensor/TestHid.cpp":
          '#include "FakeClock.h"\n#include "../../fixtures/Scenario.h"\n'
          '#include "FakeHid.h"\n#include "monitor/sensor/Reading.h"\n'},
     []),
    ("shell test borrowing the sensor tests' helpers",
     {"tests/monitor/shell/TestWindow.cpp":
          '#include "monitor/shell/Window.h"\n'
          '#include "../sensor/FakeHid.h"\n'},
     ["tests/monitor/shell/TestWindow.cpp:2: shell must not include "
      "tests/monitor/sensor/FakeHid.h (sensor)"]),
    ("a path through tests/support into another room's tests",
     {"tests/monitor/shell/FakeTray.h": "#pragma once\n",
      "tests/monitor/sensor/TestTray.cpp":
          '#include "../monitor/shell/FakeTray.h"\n'},
     ["tests/monitor/sensor/TestTray.cpp:1: sensor must not include "
      "tests/monitor/shell/FakeTray.h (shell)"]),
    ("support including anything",
     {"tests/support/Stand.h": '#include "monitor/shell/Window.h"\n'},
     []),
]


def plant(root, files):
    for rel, text in files.items():
        path = root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


class Floors(unittest.TestCase):
    def test_cases(self):
        for about, files, expected in CASES:
            with self.subTest(about):
                with tempfile.TemporaryDirectory() as folder:
                    plant(Path(folder), {**CLEAN_TREE, **files})
                    found, _ = check_floors.check_tree(folder)
                self.assertEqual(found, expected)


class CommandLine(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = Path(folder.name)

    def plant(self, files):
        plant(self.root, {**CLEAN_TREE, **files})

    def run_checker(self, *arguments):
        return subprocess.run(
            [sys.executable, str(CHECKER), *arguments],
            capture_output=True, text=True, check=False)

    def test_clean_tree_exits_zero(self):
        self.plant({})
        result = self.run_checker("--root", str(self.root))
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertRegex(result.stdout, r"^floors: clean, \d+ files checked\n$")

    def test_violation_is_reported_and_exits_one(self):
        self.plant({"src/monitor/sensor/Link.cpp":
                        '#include "common/Log.h"\n'
                        '#include "monitor/display/Gauge.h"\n'})
        result = self.run_checker("--root", str(self.root))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines()[:-1], [
            "src/monitor/sensor/Link.cpp:2: sensor must not include "
            "src/monitor/display/Gauge.h (display)"])
        self.assertRegex(result.stdout.splitlines()[-1],
                         r"^floors: 1 forbidden include\(s\) in \d+ files checked$")

    def test_usage_errors_exit_two(self):
        for about, arguments in [
                ("root without src/", ["--root", str(self.root)]),
                ("unknown option", ["--flat"]),
                ("missing root value", ["--root"])]:
            with self.subTest(about):
                result = self.run_checker(*arguments)
                self.assertEqual(result.returncode, 2, result.stdout)
                self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    unittest.main()
