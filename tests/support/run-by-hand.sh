#!/bin/sh
# Starts a test program the way a developer does by hand: none of CTest's
# wrapper, none of the folders it sets, a home of its own. The program must
# pass, say where its own folders are, and leave that home as it found it.
set -eu
program=$1
home=$2
rm -rf "$home" "$home.tmp"
mkdir -p "$home" "$home.tmp"
if ! env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u VENTARO_DATA_DIR -u VENTARO_TEST_HOME \
        HOME="$home" TMPDIR="$home.tmp" "$program" >"$home.out" 2>&1; then
    cat "$home.out"
    exit 1
fi
if ! grep -q "^This test's folders: $home.tmp/ventaro-test-" "$home.out"; then
    echo "The test did not make folders of its own:"
    cat "$home.out"
    exit 1
fi
left=$(find "$home" -mindepth 1)
if [ -n "$left" ]; then
    echo "The test wrote into the account's home:"
    echo "$left"
    exit 1
fi
