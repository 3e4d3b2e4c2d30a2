"""The udev rule gives access to exactly the devices the monitor recognises
as Pellago sensors: udev matches the product string with fnmatch(3), as
Python's fnmatchcase does."""

import re
import unittest
from fnmatch import fnmatchcase
from pathlib import Path

RULE = Path(__file__).resolve().parents[2] / "packaging/udev/70-ventaro-pellago.rules"


def product_pattern():
    for line in RULE.read_text(encoding="utf-8").splitlines():
        if line.startswith("#") or not line.strip():
            continue
        match = re.search(r'ATTRS\{product\}=="([^"]+)"', line)
        if match:
            return match.group(1)
    raise AssertionError("no product match in " + str(RULE))


class UdevRuleTest(unittest.TestCase):
    CASES = {
        "Pellago RH": True,
        "pellago rh": True,
        "PELLAGO BT": True,
        "Sensore pElLaGo T1": True,
        "USB Keyboard": False,
        "Pellag": False,
        "": False,
    }

    def test_product_matches_in_any_case(self):
        pattern = product_pattern()
        for product, granted in self.CASES.items():
            with self.subTest(product=product):
                self.assertEqual(fnmatchcase(product, pattern), granted)


if __name__ == "__main__":
    unittest.main()
