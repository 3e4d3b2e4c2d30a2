#!/bin/sh
# The service's unit as the package ships it and as the service manager writes
# it for this build's monitor: the same text but for ExecStart, clean to
# `systemd-analyze verify`, and of an exposure of at most 2.0 to
# `systemd-analyze security`.
# Usage: test_service_unit.sh UNIT_WRITER BUILT_MONITOR
set -eu
writer=$1
monitor=$2
limit=2.0

if ! command -v systemd-analyze >/dev/null 2>&1; then
    echo "systemd-analyze is not installed"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/shipped" "$scratch/built"
unit=Ventaro_TempMonitor.service
"$writer" /usr/lib/ventaro/Ventaro multi-user.target >"$scratch/shipped/$unit"
"$writer" "$monitor" multi-user.target >"$scratch/built/$unit"

failures=0
grep -v '^ExecStart=' "$scratch/shipped/$unit" >"$scratch/shipped.rest"
grep -v '^ExecStart=' "$scratch/built/$unit" >"$scratch/built.rest"
if ! cmp -s "$scratch/shipped.rest" "$scratch/built.rest"; then
    echo "the written unit differs from the shipped one beyond ExecStart:"
    diff "$scratch/shipped/$unit" "$scratch/built/$unit" || true
    failures=$((failures + 1))
fi

# The shipped monitor need not be installed here: verify the written unit,
# whose program exists.
if ! systemd-analyze verify "$scratch/built/$unit" >"$scratch/verify" 2>&1 ||
    [ -s "$scratch/verify" ]; then
    echo "systemd-analyze verify:"
    cat "$scratch/verify"
    failures=$((failures + 1))
fi

for kind in shipped built; do
    systemd-analyze security --offline=true "$scratch/$kind/$unit" >"$scratch/security" 2>&1 || true
    exposure=$(sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p' "$scratch/security")
    if [ -z "$exposure" ]; then
        echo "no exposure figure for the $kind unit:"
        cat "$scratch/security"
        failures=$((failures + 1))
    elif awk -v e="$exposure" -v l="$limit" 'BEGIN { exit !(e > l) }'; then
        echo "the $kind unit's exposure is $exposure, above $limit:"
        grep '✗' "$scratch/security" || true
        failures=$((failures + 1))
    else
        echo "the $kind unit's exposure: $exposure"
    fi
done
[ "$failures" -eq 0 ]
