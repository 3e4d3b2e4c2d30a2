#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build-fuzz/ (or
# $VENTARO_FUZZ_BUILD_DIR) and runs each in turn, one process at a time, for
# the given seconds (default 60): scripts/fuzz.sh [seconds-per-target] [name...]
#
# Each target starts from a scratch copy of fuzz/corpus/<name>/ and its
# regressions; every crash, leak or time-out input lands in
# fuzz/regressions/<name>/, where the replay tests of the normal build pick it
# up. VENTARO_FUZZ_RUNS=<n> ends a target earlier, after n executions. With
# VENTARO_FUZZ_MERGE=1, new inputs of at most 256 bytes that add
# coverage are merged into the committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
shift || true

# The fuzzers' compiler comes only with them: CI and the normal build never
# need clang.
scripts/install-deps.sh clang libclang-rt-14-dev

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name#fuzz_}")
  done
fi

build_dir=$(realpath -m "${VENTARO_FUZZ_BUILD_DIR:-build-fuzz}")
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  # The libraries are instrumented too, so the fuzzers see their coverage.
  CXX=clang++ cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVENTARO_FUZZ=ON -DBUILD_TESTING=OFF -DVENTARO_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
fi
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

scratch="$build_dir/fuzz-runs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0
summary=()
failed=0
for name in "${targets[@]}"; do
  work="$scratch/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/home" "fuzz/regressions/$name"
  cp fuzz/corpus/"$name"/* "$work/corpus/"
  find "fuzz/regressions/$name" -type f ! -name '.*' -exec cp {} "$work/corpus/" \;
  log="$work/fuzz.log"
  echo "== $name: ${seconds}s, log in $log"
  asan_options=
  # GMime's own leak is told from one of ours only by the whole stack of the
  # allocation, which libFuzzer's quick unwinding leaves out.
  case "$name" in mail_*) asan_options=fast_unwind_on_malloc=0 ;; esac
  status=0
  # Its own empty home, configuration and temporary folders, as the tests have.
  ASAN_OPTIONS=$asan_options cmake/run-isolated.sh "$work/home" "$build_dir/fuzz/fuzz_$name" \
    -max_total_time="$seconds" -runs="${VENTARO_FUZZ_RUNS:--1}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$root/fuzz/regressions/$name/" "$work/corpus" >"$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -E '^#[0-9]+' "$log" | grep -o 'cov: [0-9]* ft: [0-9]*' | tail -1 || true)
  line="$name: ${executions:-?} executions, ${coverage:-no coverage line}"
  # 72: the run was interrupted (Ctrl-C), which ends it early but finds nothing.
  if [ "$status" -eq 72 ]; then
    line+=", interrupted"
  elif [ "$status" -ne 0 ]; then
    failed=1
    line+=", FAILED (exit $status): $(grep -m1 -E '^==[0-9]+==ERROR|Property broken|runtime error' "$log" || true)"
    tail -n 40 "$log"
  fi
  summary+=("$line")
  if [ "${VENTARO_FUZZ_MERGE:-0}" = 1 ] && [ "$status" -eq 0 ]; then
    cmake/run-isolated.sh "$work/home" "$build_dir/fuzz/fuzz_$name" -merge=1 -max_len=256 \
      "$root/fuzz/corpus/$name" "$work/corpus" >"$work/merge.log" 2>&1 || echo "merge failed: $work/merge.log"
  fi
done

echo
echo "Fuzzing summary (${seconds}s per target):"
printf '  %s\n' "${summary[@]}"
exit "$failed"
