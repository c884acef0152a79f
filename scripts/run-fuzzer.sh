#!/usr/bin/env bash
# Runs one reader's fuzzer for a given number of seconds.
#   scripts/run-fuzzer.sh BUILD_DIR SECONDS [bmp_reader|png_jpeg_reader|exif_orientation]
# BUILD_DIR is a build folder configured with the fuzz preset (or VELMORA_BUILD_FUZZERS=ON and
# clang) and already built; the reader is the BMP reader unless named. The working corpus and any
# crash, timeout or out-of-memory input stay in BUILD_DIR, never in the source tree; the bmpsuite
# files seed the BMP reader's corpus, the PNG, JPEG and WebP test pictures the picture readers',
# the EXIF blocks of the orientation fixtures the EXIF reader's. Exits non-zero
# when the fuzzer finds a problem, printing the path of the input that shows it.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [bmp_reader|png_jpeg_reader|exif_orientation]" >&2
  exit 2
fi
build_dir=$1
seconds=$2
reader=${3:-bmp_reader}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

case "$reader" in
  bmp_reader)
    seeds=("$source_dir"/tests/data/bmpsuite/{g,q,b}/*.bmp)
    dictionary="$source_dir/fuzz/bmp.dict" ;;
  png_jpeg_reader)
    seeds=("$source_dir"/tests/data/pictures/*.{png,jpg,webp})
    dictionary="$source_dir/fuzz/png_jpeg.dict" ;;
  exif_orientation)
    seeds=("$source_dir"/fuzz/exif_seeds/*)
    dictionary="$source_dir/fuzz/exif.dict" ;;
  *)
    echo "unknown reader $reader: bmp_reader, png_jpeg_reader or exif_orientation" >&2
    exit 2 ;;
esac

fuzzer="$build_dir/fuzz/fuzz_$reader"
if [ ! -x "$fuzzer" ]; then
  echo "$fuzzer not found: configure with 'cmake --preset fuzz' and build it first" >&2
  exit 2
fi

corpus="$build_dir/fuzz-corpus/$reader"
artifacts="$build_dir/fuzz-artifacts/$reader"
mkdir -p "$corpus" "$artifacts"
for file in "${seeds[@]}"; do
  seed="$corpus/$(basename "$(dirname "$file")")-$(basename "$file")"
  [ -e "$seed" ] || install -m 0644 "$file" "$seed"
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
  -dict="$dictionary" \
  -artifact_prefix="$artifacts/" \
  -print_final_stats=1 \
  "$corpus"
