#!/usr/bin/env python3
"""Plants small trees in a temporary folder and checks what the settings key
checker makes of them."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import check_settings_keys as checker  # noqa: E402

CHECKER = HERE / "check_settings_keys.py"

TABLE = '''#pragma once
namespace MonitorValues {
// clang-format off
inline constexpr StoredValue Tmax{
    "Tmax", AlarmDialog, Text, "35", Clear, Alarms, ToService,
    "the highest temperature, \\"in\\" the display unit"};
inline constexpr StoredValue WebPass{
    "web_pass", MainWindow, Text, "", Encrypted, Cloud, ToService,
    "the cloud account's password"};
inline constexpr StoredValue Programma{
    "programma", AlarmDialog, Text, "", Clear, Alarms, Never,
    "the program to start"};
// clang-format on
inline constexpr std::array All{Tmax, WebPass, Programma};
}
'''

README_TABLE = (
    checker.README_BEGIN + "\n"
    "| value | type | while absent | written | copied to the service | meaning |\n"
    "|---|---|---|---|---|---|\n"
    "| `Tmax` | text | `35` | with the alarm settings | yes "
    "| the highest temperature, \"in\" the display unit |\n"
    "| `web_pass` | text, encrypted | empty | at close | yes | the cloud account's password |\n"
    "| `programma` | text | empty | with the alarm settings | no | the program to start |\n")

# A tree that passes: the table, a room naming its rows, keys only in
# comments, longer strings and the allowed places.
CLEAN_TREE = {
    checker.TABLE: TABLE,
    "README.md": "# Title\n\n" + README_TABLE + checker.README_END + "\n\nMore.\n",
    "src/monitor/alarms/AlarmsPage.cpp":
        '#include "common/settings/MonitorValues.h"\n'
        "// Writes \"Tmax\" from its edit.\n"
        "/* and \"web_pass\"\n across lines */\n"
        "key.writeText(MonitorValues::Tmax, edit->text());\n"
        'log(QStringLiteral("Tmax_shutdown"), QStringLiteral("Tmax is %1"));\n'
        "char quote = '\"'; int big = 1'000;\n",
    "src/monitor/cloud/CloudAddress.cpp": '{{"user", user}, {"web_pass_hint", x}}\n',
    "src/monitor/shell/exit/TEsciForm.cpp": 'setObjectName(QStringLiteral("ExitPassword"));\n',
}


def run_checker(tree, *args):
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        for rel, text in tree.items():
            (root / rel).parent.mkdir(parents=True, exist_ok=True)
            (root / rel).write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, str(CHECKER), "--root", str(root), *args],
                              capture_output=True, text=True, check=False)
        readme = (root / "README.md").read_text(encoding="utf-8") \
            if (root / "README.md").exists() else ""
        return done.returncode, done.stdout.splitlines(), readme


def with_changes(changes):
    tree = dict(CLEAN_TREE)
    for rel, text in changes.items():
        if text is None:
            tree.pop(rel)
        else:
            tree[rel] = text
    return tree


STALE = "run tools/keys/check_settings_keys.py --write-readme"

# (what the case is about, files changed in the clean tree (None removes
#  one), the checker's exit status and report, word for word)
CASES = [
    ("clean tree", {}, 0, []),
    ("a key as a QStringLiteral in a room",
     {"src/monitor/display/Chart.cpp": 'store.ScriviBool(QStringLiteral("Tmax"), on);\n'},
     1, ['src/monitor/display/Chart.cpp:1: settings key "Tmax" outside '
         'src/common/settings/MonitorValues.h: name its row']),
    ("a key as a plain literal, on its line",
     {"src/monitor/alarms/Page.h": '#pragma once\n\nReadText(key, "web_pass", edit);\n'},
     1, ['src/monitor/alarms/Page.h:3: settings key "web_pass" outside '
         'src/common/settings/MonitorValues.h: name its row']),
    ("a key in the service manager",
     {"src/service_manager/TForm1.cpp": 'path = x;\nkey->readText(QStringLiteral("Tmax"));\n'},
     1, ['src/service_manager/TForm1.cpp:2: settings key "Tmax" outside '
         'src/common/settings/MonitorValues.h: name its row']),
    ("a key in a raw string",
     {"src/common/Store.cpp": 'auto k = R"(web_pass)";\n'},
     1, ['src/common/Store.cpp:1: settings key "web_pass" outside '
         'src/common/settings/MonitorValues.h: name its row']),
    ("an allowed literal in another file",
     {"src/monitor/cloud/Upload.cpp": 'query("user");\n'},
     0, []),
    ("an allowed place's literal that is a key there too",
     {"src/monitor/cloud/CloudAddress.cpp": 'read("Tmax");\n'},
     1, ['src/monitor/cloud/CloudAddress.cpp:1: settings key "Tmax" outside '
         'src/common/settings/MonitorValues.h: name its row']),
    ("a row left out of All",
     {checker.TABLE: TABLE.replace("All{Tmax, WebPass, Programma}", "All{Tmax, Programma}")},
     1, ["src/common/settings/MonitorValues.h: WebPass is not in All"]),
    ("one key with two rows",
     {checker.TABLE: TABLE.replace('"web_pass", MainWindow', '"Tmax", MainWindow')},
     1, ['src/common/settings/MonitorValues.h: key "Tmax" has two rows']),
    ("a row with a field missing",
     {checker.TABLE: TABLE.replace(' Encrypted, Cloud,', ' Cloud,')},
     1, ["src/common/settings/MonitorValues.h: WebPass has 7 fields, not 8"]),
    ("no table", {checker.TABLE: None}, 1,
     ["src/common/settings/MonitorValues.h: missing"]),
    ("a README row out of date",
     {"README.md": CLEAN_TREE["README.md"].replace("`35`", "`30`")},
     1, ["README.md: the settings table differs from src/common/settings/MonitorValues.h; "
         + STALE]),
    ("a README row whose copy mark is out of date",
     {"README.md": CLEAN_TREE["README.md"].replace("with the alarm settings | no",
                                                   "with the alarm settings | yes")},
     1, ["README.md: the settings table differs from src/common/settings/MonitorValues.h; "
         + STALE]),
    ("a README without the table",
     {"README.md": "# Title\n"},
     1, ['README.md: no settings table between "' + checker.README_BEGIN + '" and "'
         + checker.README_END + '"']),
]


class CheckSettingsKeysTest(unittest.TestCase):
    def test_cases(self):
        for about, changes, status, report in CASES:
            with self.subTest(about):
                code, lines, _ = run_checker(with_changes(changes))
                self.assertEqual(lines, report)
                self.assertEqual(code, status)

    def test_write_readme_mends_a_stale_table_and_keeps_the_rest(self):
        stale = CLEAN_TREE["README.md"].replace("`35`", "`30`").replace(
            "| `web_pass` |", "| `old` |")
        code, lines, readme = run_checker(with_changes({"README.md": stale}), "--write-readme")
        self.assertEqual((code, lines), (0, []))
        self.assertEqual(readme, CLEAN_TREE["README.md"])

    def test_a_root_without_sources_is_a_usage_error(self):
        with tempfile.TemporaryDirectory() as folder:
            done = subprocess.run([sys.executable, str(CHECKER), "--root", folder],
                                  capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, 2)

    def test_literals_skip_comments_and_unescape(self):
        text = ('a("x\\"y"); // "z"\n/* "w"\n */ b(\'"\'); c(R"d(e"f)d");\n')
        self.assertEqual(list(checker.literals(text)), [(1, 'x"y'), (3, 'e"f')])


if __name__ == "__main__":
    unittest.main()
