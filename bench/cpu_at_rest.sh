#!/usr/bin/env bash
# The monitor's cost at rest: CPU time (utime + stime) and wake-ups (the
# voluntary context switches of all its threads: each time one of them went
# to sleep, so about as often as one was woken) while a simulated sensor sends one reading a
# second, measured after a minute's warm-up, under Xvfb with a window manager
# (openbox) and a notification-area host (trayer).
#
#   bench/cpu_at_rest.sh [-s SECONDS] [-b BASELINE_BINARY] [STATE...]
#
# STATE is shown, hidden (started in the notification area; with a
# notification area, a minimised window goes there too), or one of them with
# +mqtt (publishing to a local mosquitto broker); the
# default is shown and hidden. Every state of the build's monitor (and of the
# baseline binary, when given) runs at the same time, each on its own X
# server, for SECONDS (600 unless told). WARMUP overrides the warm-up.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
warmup=${WARMUP:-60}
scenario=$(realpath tests/fixtures/scenarios/pellago-rh-demo.scenario)

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

settings() {  # folder state
  mkdir -p "$1/config/Norvane"
  {
    echo "[General]"
    echo "ritardo_acq=1"
    echo "AutoUpdate=false"
    echo "AutoStartMonitor=true"
    [[ $2 == hidden* ]] && echo "StartMinimized=true"
    if [[ $2 == *+mqtt ]]; then
      echo "mqtt_enabled=true"
      echo "mqtt_host=127.0.0.1"
      echo "mqtt_port=$(cat "$1/broker-port")"
    fi
  } > "$1/config/Norvane/Ventaro.conf"
}

broker() {  # folder
  local port
  port=$(free_port)
  echo "$port" > "$1/broker-port"
  printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" \
    > "$1/mosquitto.conf"
  /usr/sbin/mosquitto -c "$1/mosquitto.conf" > "$1/mosquitto.log" 2>&1 &
  echo $! > "$1/broker-pid"
}

# Ticks and switches of a process, from /proc.
sample() {  # pid
  local ticks switches=0 task
  ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
  for task in /proc/"$1"/task/*; do
    switches=$((switches + $(awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}' "$task/status" \
                             2>/dev/null || echo 0)))
  done
  echo "$ticks $switches"
}

# One run, inside its X server.
measure() {  # folder binary state
  local folder=$1 binary=$2 state=$3
  export HOME=$folder XDG_CONFIG_HOME=$folder/config XDG_DATA_HOME=$folder/data
  export VENTARO_DATA_DIR=$folder/ventaro TMPDIR=$folder/tmp VENTARO_HID=simulator:$scenario
  mkdir -p "$XDG_DATA_HOME" "$VENTARO_DATA_DIR" "$TMPDIR"
  if [[ $state == *+mqtt ]]; then broker "$folder"; fi
  settings "$folder" "$state"
  openbox > /dev/null 2>&1 &
  trayer --edge bottom --align right --widthtype request --height 24 \
         --transparent false --SetDockType false > /dev/null 2>&1 &
  sleep 2
  "$binary" > "$folder/monitor.log" 2>&1 &
  local pid=$!
  sleep "$warmup"
  local before after
  before=$(sample "$pid")
  sleep "$seconds"
  after=$(sample "$pid")
  kill -TERM "$pid"
  wait "$pid" || true
  if [ -f "$folder/broker-pid" ]; then kill "$(cat "$folder/broker-pid")"; fi
  echo "$before $after" > "$folder/result"
}

# xvfb-run's shell drops exported functions: the script runs itself there.
if [ "${1:-}" = --measure ]; then
  seconds=$2
  shift 2
  measure "$@"
  exit
fi

binaries=("${VENTARO_BUILD_DIR:-build}/bin/Ventaro")
labels=(build)
while getopts "s:b:" option; do
  case $option in
    s) seconds=$OPTARG ;;
    b) binaries+=("$OPTARG"); labels+=(baseline) ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

states=("$@")
[ ${#states[@]} -eq 0 ] && states=(shown hidden)
scripts/install-deps.sh openbox trayer > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=()
for i in "${!binaries[@]}"; do
  for state in "${states[@]}"; do
    folder="$work/${labels[$i]}-$state"
    mkdir -p "$folder"
    xvfb-run -a -s "-screen 0 1280x800x24" "$0" --measure "$seconds" \
      "$folder" "$(realpath "${binaries[$i]}")" "$state" &
    runs+=("${labels[$i]}-$state")
    # xvfb-run -a picks a free display: one at a time.
    sleep 3
  done
done
wait

hertz=$(getconf CLK_TCK)
printf '%-24s %10s %14s\n' run "CPU (%)" "wake-ups/s"
for run in "${runs[@]}"; do
  read -r t0 s0 t1 s1 < "$work/$run/result"
  awk -v run="$run" -v t=$((t1 - t0)) -v s=$((s1 - s0)) -v hz="$hertz" -v secs="$seconds" \
    'BEGIN { printf "%-24s %10.3f %14.2f\n", run, 100 * t / hz / secs, s / secs }'
done
