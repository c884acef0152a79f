#!/usr/bin/env bash
# Builds the picture kernels' exactness tests for 64-bit ARM with Debian's cross compiler and runs
# them under qemu-aarch64: the keyed draw and the reduction to 15 bits are written in generic
# vector types, which become NEON there, and the opacity mix must give the same bytes on a
# machine whose long double is not the x87 format. Static, so no ARM libraries are needed.
# Run from anywhere in the repository; `./scripts/install-deps.sh aarch64` installs what it needs.
set -euo pipefail

cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
compiler=aarch64-linux-gnu-g++
for tool in "$compiler" qemu-aarch64; do
  if ! command -v "$tool" > /dev/null; then
    echo "$0: $tool is missing (./scripts/install-deps.sh aarch64)" >&2
    exit 2
  fi
done
googletest=/usr/src/googletest/googletest
out=out/aarch64
mkdir -p "$out"

sources=(
  src/platform/graphics/{bitmap,bmp_reader,bmp_writer,channel_masks,drawing,pixel_buffer}.cpp
  src/platform/graphics/{pixel_conversion,row_marks}.cpp
  src/platform/{error_text,platform_error,whole_number}.cpp
  src/splash/opacity_mix.cpp
  tests/support/{temporary_folder,test_pictures}.cpp
  tests/platform/graphics/{drawing_test,pixel_conversion_test}.cpp
  tests/splash/opacity_mix_test.cpp
  "$googletest/src/gtest-all.cc" "$googletest/src/gtest_main.cc"
)
echo "Building the kernels' tests for aarch64"
"$compiler" -std=c++20 -O2 -static -pthread -Wall -Wextra -Werror -Isrc -Itests \
  -DVELMORA_TEST_DATA_DIR="\"$PWD/tests/data\"" -DGTEST_HAS_STREAM_RESULTS=0 -I"$googletest/include" -I"$googletest" "${sources[@]}" \
  -o "$out/kernel_tests"
echo "Running them under qemu-aarch64"
qemu-aarch64 "$out/kernel_tests" --gtest_brief=1
