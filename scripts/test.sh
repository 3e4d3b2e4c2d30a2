#!/usr/bin/env bash
# Installs what Ventaro needs, builds it and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# The metrics tests have a real Prometheus scrape the monitor; only they need it.
scripts/install-deps.sh prometheus
scripts/build.sh
ctest --test-dir "${VENTARO_BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
