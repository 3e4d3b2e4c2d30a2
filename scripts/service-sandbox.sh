#!/usr/bin/env bash
# Tries the service manager without touching the machine's systemd: starts a
# per-user systemd of its own in a private mount namespace (which needs
# root), points the service manager at its bus and unit folder, and has the
# monitor it installs play the simulated demo sensor. Closing the service
# manager's window stops that systemd and everything it runs.
#
#   sudo scripts/service-sandbox.sh
#
# The service runs the unit the package ships, with its state folder where
# the machine's systemd makes it (/var/lib/ventaro/: the settings under
# config/, where the service manager copies yours, the log and autosave), but
# as root: a drop-in resets what this systemd cannot do, the switch to the
# service's account and a few mounts this machine may refuse.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=${VENTARO_BUILD_DIR:-build}

if [ "$(id -u)" -ne 0 ]; then
  echo "A private mount namespace needs root: sudo $0" >&2
  exit 1
fi
scripts/build.sh

sandbox=$(mktemp -d /tmp/ventaro-sandbox.XXXXXX)
mkdir -m 700 "$sandbox/runtime" "$sandbox/home"
bus="$sandbox/runtime/bus"

# The manager finds /run/systemd/system on a tmpfs of its own namespace, so
# it believes systemd runs without seeing the machine's. Its own files stay in
# the sandbox's home; no folder of the caller's reaches its services. Its
# XDG_CONFIG_HOME is where it makes a unit's state folder.
units="$sandbox/runtime/systemd/user"
mkdir -p "$units/Ventaro_TempMonitor.service.d"
# Its runtime folder, with the notify socket, lies in /tmp: no private one.
printf '%s\n' '[Service]' 'User=' 'Group=' 'ProtectHome=no' 'ProtectKernelTunables=no' \
  'ProtectKernelLogs=no' 'PrivateTmp=no' >"$units/Ventaro_TempMonitor.service.d/sandbox.conf"
env -u DBUS_SESSION_BUS_ADDRESS -u XDG_DATA_HOME -u XDG_CACHE_HOME \
  -u XDG_STATE_HOME -u VENTARO_DATA_DIR XDG_CONFIG_HOME=/var/lib \
  XDG_RUNTIME_DIR="$sandbox/runtime" HOME="$sandbox/home" \
  unshare --mount --propagation private sh -c \
  'mount -t tmpfs ventaro-sandbox /run/systemd && mkdir -p /run/systemd/system &&
   exec /lib/systemd/systemd --user' &
systemd_pid=$!
trap 'kill "$systemd_pid" 2>/dev/null; wait "$systemd_pid" 2>/dev/null; rm -rf "$sandbox"' EXIT

for _ in $(seq 300); do
  [ -S "$bus" ] && break
  kill -0 "$systemd_pid" 2>/dev/null || { echo "the sandbox's systemd did not start" >&2; exit 1; }
  sleep 0.1
done
[ -S "$bus" ] || { echo "the sandbox's systemd has no bus" >&2; exit 1; }

busctl --address="unix:path=$bus" call org.freedesktop.systemd1 /org/freedesktop/systemd1 \
  org.freedesktop.systemd1.Manager SetEnvironment as 1 \
  "VENTARO_HID=simulator:$root/tests/fixtures/scenarios/pellago-rh-demo.scenario"

echo "Sandbox systemd: bus $bus, units in $units"
DBUS_SYSTEM_BUS_ADDRESS="unix:path=$bus" VENTARO_UNIT_DIR="$units" \
  "$build_dir/bin/service/Ventaro_Service" "$@"
