#!/usr/bin/env bash
# Configures and builds Ventaro in build/ (or $VENTARO_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VENTARO_BUILD_DIR:-build}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENTARO_WERROR=ON "$@"
fi
cmake --build "$build_dir" -j"$(nproc)"
