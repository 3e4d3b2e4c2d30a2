#!/bin/sh
# Installs the udev rule that lets the logged-in user read and write the
# Pellago sensors without root, and has udev apply it to the sensors already
# plugged in. It never fails its caller: without the rights, or without a
# running udev, it says what it skipped.
# UDEV_RULES_DIR overrides /etc/udev/rules.d.
rule_name=70-ventaro-pellago.rules
source_rule="$(cd "$(dirname "$0")/.." && pwd)/packaging/udev/$rule_name"
rules_dir=${UDEV_RULES_DIR:-/etc/udev/rules.d}
rule="$rules_dir/$rule_name"

if [ ! -r "$source_rule" ]; then
    echo "udev rule: $source_rule not found; skipped"
    exit 0
fi
if cmp -s "$source_rule" "$rule"; then
    echo "udev rule: $rule is up to date"
    exit 0
fi
if ! { mkdir -p "$rules_dir" && cp "$source_rule" "$rule"; } 2>/dev/null; then
    echo "udev rule: no rights to write $rule; skipped (run: sudo $0)"
    exit 0
fi
echo "udev rule: installed $rule"

if ! command -v udevadm >/dev/null 2>&1; then
    echo "udev rule: udevadm not found; udev reads the rule when it starts"
    exit 0
fi
if udevadm control --reload 2>/dev/null &&
    udevadm trigger --subsystem-match=hidraw 2>/dev/null; then
    echo "udev rule: udev reloaded; the hidraw devices present were re-applied"
else
    echo "udev rule: udev is not running; the rule applies when it starts or when the sensor is plugged in again"
fi
exit 0
