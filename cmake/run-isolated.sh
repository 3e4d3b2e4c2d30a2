#!/bin/sh
# Runs one test executable in fresh, empty per-test folders: $1 is the folder,
# the rest is the command.
home=$1
shift
rm -rf "$home"
mkdir -p "$home/config" "$home/data" "$home/ventaro" "$home/tmp"
cd "$home" || exit 1
export VENTARO_TEST_HOME="$home"
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$home/config"
export XDG_DATA_HOME="$home/data"
export VENTARO_DATA_DIR="$home/ventaro"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus"
export TMPDIR="$home/tmp"
exec "$@"
