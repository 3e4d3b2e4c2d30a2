#!/usr/bin/env bash
# Takes the README's pictures again, into docs/ (or the folder given): the
# main window with no sensor, acquiring, raising an alarm and failing to power
# off, under Xvfb with a notification-area host so that the icons and the
# balloon show; and the chart after a simulated day.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath "${1:-docs}")
build_dir=${VENTARO_BUILD_DIR:-build}
scripts/install-deps.sh trayer
scripts/build.sh
# Without a window manager the window keeps the place the program gives it.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  trayer --edge bottom --align right --widthtype request --height 24 \
         --transparent false --SetDockType false 2>/dev/null &
  "$1/tools/main_window_shots" "$2"' shots "$build_dir" "$folder"
QT_QPA_PLATFORM=offscreen "$build_dir/tools/chart_day_shot" "$folder/chart-day-simulated.png"
