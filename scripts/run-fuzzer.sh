#!/usr/bin/env bash
# Runs the BMP reader's fuzzer for a given number of seconds.
#   scripts/run-fuzzer.sh BUILD_DIR SECONDS
# BUILD_DIR is a build folder configured with the fuzz preset (or VELMORA_BUILD_FUZZERS=ON and
# clang) and already built. The working corpus and any crash, timeout or out-of-memory input stay
# in BUILD_DIR, never in the source tree; the bmpsuite files seed the corpus. Exits non-zero when
# the fuzzer finds a problem, printing the path of the input that shows it.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build_dir=$1
seconds=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)

fuzzer="$build_dir/fuzz/fuzz_bmp_reader"
if [ ! -x "$fuzzer" ]; then
  echo "$fuzzer not found: configure with 'cmake --preset fuzz' and build it first" >&2
  exit 2
fi

corpus="$build_dir/fuzz-corpus/bmp_reader"
artifacts="$build_dir/fuzz-artifacts/bmp_reader"
mkdir -p "$corpus" "$artifacts"
for folder in g q b; do
  for file in "$source_dir/tests/data/bmpsuite/$folder"/*.bmp; do
    seed="$corpus/$folder-$(basename "$file")"
    [ -e "$seed" ] || install -m 0644 "$file" "$seed"
  done
done

# Bitmaps up to the reader's size limit are legal and may take about a gigabyte, hence the RSS
# limit. Such a bitmap takes a few seconds to make under the sanitizers, far longer on a busy
# machine, so only an input that runs for five minutes counts as a hang, and quick inputs are
# scheduled more often than such slow ones.
exec "$fuzzer" \
  -max_total_time="$seconds" \
  -rss_limit_mb=2560 \
  -timeout=300 \
  -entropic_scale_per_exec_time=1 \
  -dict="$source_dir/fuzz/bmp.dict" \
  -artifact_prefix="$artifacts/" \
  -print_final_stats=1 \
  "$corpus"
