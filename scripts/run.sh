#!/usr/bin/env bash
# Installs what Ventaro needs, builds it and starts the monitor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-udev-rule.sh
scripts/build.sh
exec "${VENTARO_BUILD_DIR:-build}/bin/Ventaro" "$@"
