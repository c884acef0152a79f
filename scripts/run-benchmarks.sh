#!/usr/bin/env bash
# Runs every benchmark program built in BUILD_DIR/bench, one after the other; further arguments
# go to each program (for instance --benchmark_filter=Save). Each benchmark reports its ratio to
# its baseline; the goals are in the programs' opening comments. Measure a Release build.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [benchmark options...]" >&2
  exit 2
fi
bench_dir="$1/bench"
shift

programs=()
for program in "$bench_dir"/*_bench; do
  [ -f "$program" ] && [ -x "$program" ] && programs+=("$program")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "$0: no benchmark programs in $bench_dir (configure with VELMORA_BUILD_BENCHMARKS=ON and build)" >&2
  exit 1
fi

for program in "${programs[@]}"; do
  echo "== $(basename "$program")"
  "$program" "$@"
done
