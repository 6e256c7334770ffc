#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them all at once for a bounded time,
# each from the checked-in seeds plus what earlier runs in the same build
# folder found. Then every dialogue input the fuzzer kept is run through the
# real program on a pipe as well, which must write the same transcript.
# Usage: fuzz/run.sh BUILD_DIR SECONDS
set -u
build=${1:?build folder}
seconds=${2:?seconds per target}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$source_dir" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DVELDRAN_TESTS=ON -DVELDRAN_WERROR=ON >/dev/null || exit 1
cmake --build "$build" --target grammar_fuzz dialogue_fuzz table_fuzz dialogue_compare veldran -j "$jobs" || exit 1

pids=()
for target in grammar dialogue table; do
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus" "$build/fuzz-crashes"
  options=(-max_total_time="$seconds" -timeout=10 -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1)
  if [ -f "$source_dir/fuzz/$target.dict" ]; then
    options+=(-dict="$source_dir/fuzz/$target.dict")
  fi
  # Crash inputs, if any, land in fuzz-crashes; the log keeps the report.
  "$build/fuzz/${target}_fuzz" "${options[@]}" -artifact_prefix="$build/fuzz-crashes/$target-" \
    "$corpus" "$source_dir/fuzz/corpus/$target" \
    >"$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done

status=0
i=0
for target in grammar dialogue table; do
  if wait "${pids[$i]}"; then
    result=passed
  else
    result=FAILED
    status=1
  fi
  i=$((i + 1))
  log="$build/fuzz-$target.log"
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz $target: $result, ${runs:-?} executions in ${seconds} s; last status: $last"
  if [ "$result" = FAILED ]; then
    tail -n 40 "$log"
  fi
done

"$build/fuzz/dialogue_compare" "$build/veldran" "$build/fuzz-corpus/dialogue" "$source_dir/fuzz/corpus/dialogue" ||
  status=1
exit $status
