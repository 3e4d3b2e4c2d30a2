#!/usr/bin/env bash
# Runs the benchmarks of an earlier revision and of the working tree side by
# side and prints, for each benchmark, the median of both and their ratio.
#
#   bench/side_by_side.sh BASE_REV [benchmark-filter...]
#
# BASE_REV is checked out once in a git worktree under build-baseline/ (or
# $VENTARO_BASELINE_DIR), configured as scripts/build.sh configures, and its
# benchmarks are built there once and kept for the next run. Both builds
# build only the benchmark programs below, holding the build lock. Each
# benchmark then runs in both builds by turns, ROUNDS times (default 1), each
# run taking REPETITIONS repetitions (default 5); a median is the median of
# those runs' medians. The filters are Google Benchmark regular expressions;
# without one every benchmark of the programs runs. Besides the time, each
# counter a benchmark reports (bytes per reading, for one) gets a line.
#
# Environment: VENTARO_BUILD_DIR (the working tree's build, default build),
# VENTARO_BASELINE_DIR, BENCHES (default "bench_chart bench_pipeline
# bench_memo bench_memory"), ROUNDS, REPETITIONS.
set -euo pipefail
export LC_ALL=C

if [ $# -lt 1 ]; then
  echo "usage: $0 BASE_REV [benchmark-filter...]" >&2
  exit 2
fi
base_rev=$1
shift
filters=("$@")
[ ${#filters[@]} -gt 0 ] || filters=(.)

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
base_commit=$(git rev-parse --verify --quiet "$base_rev^{commit}") || {
  echo "no such revision: $base_rev" >&2
  exit 2
}
current_build=$(realpath -m "${VENTARO_BUILD_DIR:-build}")
baseline_root=$(realpath -m "${VENTARO_BASELINE_DIR:-build-baseline}/${base_commit:0:12}")
baseline_tree=$baseline_root/src
baseline_build=$baseline_root/build
read -r -a benches <<<"${BENCHES:-bench_chart bench_pipeline bench_memo bench_memory}"
rounds=${ROUNDS:-1}
repetitions=${REPETITIONS:-5}
lock=/tmp/ventaro-build.lock

# A program both trees declare.
declared_in() {
  grep -q "ventaro_add_benchmark($2[[:space:]]" "$1/bench/CMakeLists.txt"
}

configure() {
  local source=$1 build=$2 generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  [ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] && return
  cmake -S "$source" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVENTARO_WERROR=ON
}

if [ ! -d "$baseline_tree" ]; then
  mkdir -p "$baseline_root"
  flock /tmp/ventaro-git.lock git worktree add --detach "$baseline_tree" "$base_commit" >&2
fi

programs=()
for bench in "${benches[@]}"; do
  if declared_in "$repo" "$bench" && declared_in "$baseline_tree" "$bench"; then
    programs+=("$bench")
  else
    echo "skipping $bench: not in both trees" >&2
  fi
done
[ ${#programs[@]} -gt 0 ] || {
  echo "no benchmark program in both trees" >&2
  exit 1
}

echo "building ${programs[*]} (waiting for the build lock)..." >&2
for pair in "$baseline_tree:$baseline_build" "$repo:$current_build"; do
  flock "$lock" bash -c "$(declare -f configure); configure '${pair%%:*}' '${pair#*:}' &&
    cmake --build '${pair#*:}' --target ${programs[*]}" >&2
done

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# The benchmarks of a program that match one of the filters, once each.
names_of() {
  local filter
  for filter in "${filters[@]}"; do
    "$1" --benchmark_list_tests=true --benchmark_filter="$filter" 2>/dev/null
  done | awk '!seen[$0]++'
}

run_one() {
  local binary=$1 name=$2 out=$3 pattern
  pattern="^$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
  "$binary" --benchmark_filter="$pattern" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out" 2>/dev/null || {
    echo "$binary failed on $name" >&2
    echo '{"benchmarks": []}' >"$out"
  }
}

# Each figure of the runs' JSON files, as their median (or their only run):
# name, value, unit.
figures() {
  jq -r '.benchmarks[] | select(.aggregate_name == "median" or .run_type == "iteration") | . as $b
    | ([$b.run_name, $b.real_time, $b.time_unit]),
      ($b | to_entries[] | select(.value | type == "number")
          | select(.key | IN("real_time", "cpu_time", "iterations", "repetitions", "threads",
                             "family_index", "per_family_instance_index", "repetition_index")
                    | not)
          | [$b.run_name + " " + .key, .value, ""])
    | @tsv' "$@"
}

# The median over the rounds of each figure: name, median, unit.
medians() {
  figures "$@" | sort -t $'\t' -k1,1 -k2,2g | awk -F'\t' '
    { values[$1] = values[$1] " " $2; unit[$1] = $3 }
    END {
      for (name in values) {
        count = split(substr(values[name], 2), sorted, " ")
        print name "\t" sorted[int((count + 1) / 2)] "\t" unit[name]
      }
    }' | sort -t $'\t' -k1,1
}

printf '%-58s %14s %14s %7s\n' benchmark "baseline" "current" ratio
for program in "${programs[@]}"; do
  mapfile -t names < <(names_of "$current_build/bench/$program")
  for name in "${names[@]}"; do
    for ((round = 1; round <= rounds; ++round)); do
      run_one "$baseline_build/bench/$program" "$name" "$results/base.$round.json"
      run_one "$current_build/bench/$program" "$name" "$results/current.$round.json"
    done
    join -t $'\t' <(medians "$results"/base.*.json) <(medians "$results"/current.*.json) |
      awk -F'\t' '{ printf "%-58s %11.4g %-2s %11.4g %-2s %7.3f\n", $1, $2, $3, $4, $5,
                     ($2 != 0 ? $4 / $2 : 0) }'
    rm -f "$results"/*.json
  done
done
