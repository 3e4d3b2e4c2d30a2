#!/usr/bin/env bash
# A month of readings through the monitor's window under LeakSanitizer, with
# the figures ventaro_soak prints and, at the end, any leak with its stack.
# CI does not run it. Configures a build folder of its own, builds only the soak
# there and runs it offscreen; arguments go to the soak (--days N, 30 by
# default).
#
#   tools/soak/soak.sh [--days N]
#
# On a shared 2-core machine the first build took 22 minutes with one job
# (later ones rebuild only what changed) and the month 7 to 8 minutes, a day
# about 35 seconds: LeakSanitizer adds little to the soak's own cost.
# VENTARO_SOAK_BUILD_DIR chooses the build folder (build-soak-lsan by
# default), VENTARO_SOAK_JOBS the build's parallel jobs (1 by default, the
# machine being shared).
#
# Exit status: the soak's (1 when an e-mail is missing or the window died),
# or 23 when LeakSanitizer found a leak.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VENTARO_SOAK_BUILD_DIR:-$root/build-soak-lsan}
jobs=${VENTARO_SOAK_JOBS:-1}

# LeakSanitizer needs only its allocator, linked in; frame pointers give its
# reports whole stacks with the fast unwinder it uses at every allocation.
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=leak -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=leak" \
    -DVENTARO_WERROR=ON -DVENTARO_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target ventaro_soak -j "$jobs"

# GMime's known leaks are the fuzzers' too; the soak sends its mail with it.
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
status=0
time "$build/tools/soak/ventaro_soak" "$@" || status=$?
if [ "$status" -eq 23 ]; then
    echo "soak.sh: LeakSanitizer found leaks, listed above" >&2
fi
exit "$status"
