#!/usr/bin/env bash
# Installs what Ventaro needs, builds it and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ctest --test-dir "${VENTARO_BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
