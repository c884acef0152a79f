#!/usr/bin/env bash
# No stray memory on damaged files that load: velmora-cli convert runs under valgrind's memcheck
# over a handful of the damaged pictures of tests/support/damaged_pictures.cpp, one for each way
# the readers go (a profile used, refused by Little CMS, refused by its size, of the wrong colour
# model; libpng's iCCP; damaged EXIF in each format; an animation of many frames). Any invalid
# read or write, use of an undefined value, or block definitely lost fails the test.
#   tests/memory/run_valgrind_convert.sh WRITE_DAMAGED_PICTURES VELMORA_CLI
# Exits 77 (skipped) when valgrind is not installed.
set -euo pipefail

write_damaged_pictures=$1 velmora_cli=$2
if ! command -v valgrind > /dev/null; then
  echo "valgrind is not installed: skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$write_damaged_pictures" "$work"

pictures=(
  ICC_segment_2_of_3_twice__the_second_of_noise.jpg
  profile_tag_offsets_past_its_end_in_JPEG.jpg
  profile_short_of_its_last_4_bytes_in_WebP.webp
  CMYK_profile_on_RGB_pixels_in_PNG.png
  profile_of_16_million_tags_in_PNG.png
  EXIF_directory_offset_past_the_block_in_JPEG.jpg
  EXIF_entry_count_of_65535_in_PNG.png
  EXIF_orientation_9_in_WebP.webp
  WebP_animation_of_50000_frames.webp
)
failed=0
for picture in "${pictures[@]}"; do
  if ! valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
      --show-leak-kinds=definite "$velmora_cli" convert "$work/$picture" "$work/out.bmp"; then
    echo "FAILED: velmora-cli convert $picture under valgrind"
    failed=1
  fi
done
exit $failed
