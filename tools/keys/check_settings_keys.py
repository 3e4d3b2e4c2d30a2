#!/usr/bin/env python3
"""Keeps the settings keys in one place: every key the monitor stores is a
row of its table, and no other source file spells one. Also keeps the
README's settings table what the rows say.

Usage: check_settings_keys.py [--root DIR] [--write-readme]

Exit status: 0 when clean, 1 when a key is spelled outside the table, the
table is inconsistent or the README's table is out of date, 2 on a usage
error.
"""

import argparse
import re
import sys
from pathlib import Path

TABLE = "src/common/settings/MonitorValues.h"
README = "README.md"
CHECKED_TREE = "src"
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
README_BEGIN = "<!-- settings table: written by tools/keys/check_settings_keys.py --write-readme -->"
README_END = "<!-- end of the settings table -->"

# A literal that happens to equal a key without naming the setting:
# (root-relative path, literal): why it is not a key.
NOT_KEYS = {
    ("src/monitor/cloud/CloudAddress.cpp", "user"): "a field of the cloud's query",
    ("src/monitor/shell/exit/TEsciForm.cpp", "ExitPassword"): "the password edit's object name",
    ("src/monitor/alarms/mail/EmailDispatch.cpp", "email"): "the outbox's name of the e-mail",
    ("src/monitor/metrics/Exposition.cpp", "email"): "a label value of the waiting messages",
    ("src/monitor/cloud/CloudLink.cpp", "user"): "a field of a waiting push notification",
}

ROW = re.compile(
    r"inline\s+constexpr\s+StoredValue\s+(\w+)\s*\{(.*?)\}\s*;", re.S)
ALL = re.compile(r"inline\s+constexpr\s+std::array\s+All\s*\{(.*?)\}\s*;", re.S)
FIELDS = ("key", "group", "type", "absent", "kept", "owner", "copy", "meaning")

GROUP_WORDS = {"MainWindow": "at close", "MainWindowSwitch": "when clicked",
               "AlarmDialog": "with the alarm settings",
               "ExitDialog": "with the exit password", "ByHand": "never: set it by hand"}
KEPT_WORDS = {"Clear": "", "Encrypted": ", encrypted", "Hashed": ", hashed"}
COPY_WORDS = {"ToService": "yes", "Never": "no"}


class TableError(Exception):
    pass


def literals(text):
    """Yields (line, content) for every string literal outside comments."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "R" and text.startswith('R"', i) and not _word_before(text, i):
            delim_end = text.find("(", i + 2)
            closing = ")" + text[i + 2:delim_end] + '"'
            end = text.find(closing, delim_end)
            end = n if end < 0 else end
            yield line, text[delim_end + 1:end]
            line += text.count("\n", i, end)
            i = end + len(closing)
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            yield line, _unescape(text[i + 1:j])
            i = j + 1
        elif c == "'" and not _word_before(text, i):
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        else:
            i += 1


def _word_before(text, i):
    return i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")


def _unescape(body):
    return re.sub(r"\\(.)", r"\1", body)


def _split_fields(body):
    """The comma-separated fields of one row, strings unquoted."""
    fields, current, in_string, k = [], "", False, 0
    while k < len(body):
        c = body[k]
        if in_string and c == "\\":
            current += body[k + 1]
            k += 2
            continue
        if c == '"':
            in_string = not in_string
        elif c == "," and not in_string:
            fields.append(current.strip())
            current = ""
        else:
            current += c
        k += 1
    if current.strip():
        fields.append(current.strip())
    return fields


def read_table(root):
    """The table's rows, in order, as dicts; raises TableError."""
    path = root / TABLE
    if not path.is_file():
        raise TableError(f"{TABLE}: missing")
    text = path.read_text(encoding="utf-8")
    rows, errors = [], []
    for match in ROW.finditer(text):
        fields = _split_fields(match.group(2))
        if len(fields) != len(FIELDS):
            errors.append(f"{TABLE}: {match.group(1)} has {len(fields)} fields, "
                          f"not {len(FIELDS)}")
            continue
        rows.append(dict(zip(FIELDS, fields), name=match.group(1)))
    listed = ALL.search(text)
    listed = [] if not listed else re.findall(r"\w+", listed.group(1))
    for row in rows:
        if row["name"] not in listed:
            errors.append(f"{TABLE}: {row['name']} is not in All")
    seen = set()
    for row in rows:
        if row["key"] in seen:
            errors.append(f"{TABLE}: key \"{row['key']}\" has two rows")
        seen.add(row["key"])
    if errors:
        raise TableError("\n".join(errors))
    return rows


def stray_keys(root, keys):
    """Reports for each literal outside the table that spells a key."""
    reports = []
    for path in sorted((root / CHECKED_TREE).rglob("*")):
        rel = path.relative_to(root).as_posix()
        if path.suffix not in SOURCE_SUFFIXES or rel == TABLE or not path.is_file():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for line, literal in literals(text):
            if literal in keys and (rel, literal) not in NOT_KEYS:
                reports.append(f"{rel}:{line}: settings key \"{literal}\" outside "
                               f"{TABLE}: name its row")
    return reports


def readme_table(rows):
    lines = ["| value | type | while absent | written | copied to the service | meaning |",
             "|---|---|---|---|---|---|"]
    for row in rows:
        absent = row["absent"]
        absent = "empty" if absent == "" else absent if absent.startswith("<") \
            else f"`{absent}`"
        kind = row["type"].lower() + KEPT_WORDS[row["kept"]]
        lines.append(f"| `{row['key']}` | {kind} | {absent} | {GROUP_WORDS[row['group']]} "
                     f"| {COPY_WORDS[row['copy']]} | {row['meaning']} |")
    return "\n".join(lines)


def readme_report(root, rows, write):
    path = root / README
    text = path.read_text(encoding="utf-8") if path.is_file() else ""
    begin, end = text.find(README_BEGIN), text.find(README_END)
    if begin < 0 or end < begin:
        return [f"{README}: no settings table between \"{README_BEGIN}\" and \"{README_END}\""]
    wanted = README_BEGIN + "\n" + readme_table(rows) + "\n"
    if text[begin:end] == wanted:
        return []
    if write:
        path.write_text(text[:begin] + wanted + text[end:], encoding="utf-8")
        return []
    return [f"{README}: the settings table differs from {TABLE}; "
            "run tools/keys/check_settings_keys.py --write-readme"]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=Path(__file__).resolve().parents[2], type=Path)
    parser.add_argument("--write-readme", action="store_true")
    args = parser.parse_args(argv)
    root = args.root
    if not (root / CHECKED_TREE).is_dir():
        print(f"{root}: no {CHECKED_TREE} folder", file=sys.stderr)
        return 2
    try:
        rows = read_table(root)
    except TableError as error:
        print(error)
        return 1
    reports = stray_keys(root, {row["key"] for row in rows})
    reports += readme_report(root, rows, args.write_readme)
    for report in reports:
        print(report)
    return 1 if reports else 0


if __name__ == "__main__":
    sys.exit(main())
