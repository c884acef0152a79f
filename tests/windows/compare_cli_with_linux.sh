#!/usr/bin/env bash
# Runs velmora-cli.exe (under Wine) and the Linux velmora-cli on the same inputs and checks that
# both give the same bytes: every output file, standard output, standard error and exit code.
# The inputs are the stock pictures, the BMP test suite (good, questionable and bad files), every
# PNG, JPEG and WebP test picture (damaged ones, EXIF orientations and colour profiles included),
# the benchmark photo, and two large JPEG files that a fill or a fit decodes at 1/2 and 1/4.
# Expects a running Wine server (run-windows-tests.sh starts one).
# Usage: compare_cli_with_linux.sh LINUX_CLI WINDOWS_CLI WORK_DIR
set -euo pipefail
linux_cli=$(realpath "${1:?usage: compare_cli_with_linux.sh LINUX_CLI WINDOWS_CLI WORK_DIR}")
windows_cli=$(realpath "${2:?}")
work=${3:?}
source_dir=$(realpath "$(dirname "$0")/../..")

rm -rf "$work"
mkdir -p "$work/in" "$work/linux" "$work/windows"
work=$(realpath "$work")
cp -r "$source_dir/VMR-data" "$work/"
for picture in "$source_dir"/VMR-data/*.bmp; do cp "$picture" "$work/in/stock-$(basename "$picture")"; done
for set in g q b; do
  for picture in "$source_dir"/tests/data/bmpsuite/$set/*.bmp; do cp "$picture" "$work/in/$set-$(basename "$picture")"; done
done
for picture in "$source_dir"/tests/data/pictures/*.png "$source_dir"/tests/data/pictures/*.jpg \
  "$source_dir"/tests/data/pictures/*.webp "$source_dir"/bench/data/photo_1920x1080.jpg; do
  cp "$picture" "$work/in/p-$(basename "$picture")"
done
for size in 1700x1300 3300x2500; do
  /usr/bin/convert -seed 3 -size 400x300 plasma:fractal -resize "$size!" -quality 90 "$work/in/large-$size.jpg"
done

# Both programs run in the same folder with the same relative names, so their messages match
# wherever the names are shown; each writes its own output folder.
cd "$work"
compared=0
differences=0

# compare LABEL ARGUMENTS...: runs both programs, {out} in the arguments standing for the output.
compare() {
  local label=$1 system status part word
  shift
  for system in linux windows; do
    local arguments=()
    for word in "$@"; do arguments+=("${word//\{out\}/$system/$label}"); done
    status=0
    if [ $system = linux ]; then
      "$linux_cli" "${arguments[@]}" > "$system/$label.stdout" 2> "$system/$label.stderr" || status=$?
    else
      wine "$windows_cli" "${arguments[@]}" > "$system/$label.stdout" 2> "$system/$label.stderr" || status=$?
    fi
    echo "$status" > "$system/$label.status"
  done
  # A message naming the output file differs only in that folder's name.
  sed -i 's|windows/|linux/|g' "windows/$label.stderr"
  for part in "" .stdout .stderr .status; do
    if [ -e "linux/$label$part" ] || [ -e "windows/$label$part" ]; then
      compared=$((compared + 1))
      if ! cmp -s "linux/$label$part" "windows/$label$part"; then
        echo "DIFFERENT: windows/$label$part and linux/$label$part" >&2
        differences=$((differences + 1))
      fi
    fi
  done
}

# The stock pictures with the defaults, with every option changed, and converted to both depths.
for input in in/stock-*.bmp; do
  name=$(basename "$input")
  compare "compose-$name" compose "$input" {out}
  compare "compose-options-$name" compose "$input" {out} --x 10 --y 300 --ms-y 100 --opacity 55 --no-stamp --stretch --depth 24
  compare "convert-16-$name" convert "$input" {out} --depth 16
  compare "convert-24-$name" convert "$input" {out}
done
# Every good picture of the suite composed; every questionable and bad one read and converted.
for input in in/g-*.bmp; do compare "compose-$(basename "$input")" compose "$input" {out}; done
for input in in/q-*.bmp in/b-*.bmp; do compare "convert-$(basename "$input")" convert "$input" {out} --depth 16; done
# Every PNG, JPEG and WebP picture converted (the decoded pixels, or the same refusal) and composed
# with a fit (larger ones scaled onto the canvas).
for input in in/p-*; do
  compare "convert-$(basename "$input")" convert "$input" {out} --depth 24
  compare "compose-$(basename "$input")" compose "$input" {out} --fit fill
done
# The large ones composed by each fit: decoded at a fraction of their size for fill and fit, whole
# for the stretch.
for input in in/large-*.jpg; do
  for fit in fill fit stretch; do compare "compose-$fit-$(basename "$input")" compose "$input" {out} --fit "$fit"; done
done
# The usage, an unknown command and a missing file. (--help also lists where the stock pictures
# are looked for, which are each system's own folders.)
compare usage compose
compare unknown-command paint
compare missing-file convert in/none.bmp {out}

echo "Compared $compared outputs of velmora-cli on Linux and Windows: $differences different."
[ "$differences" -eq 0 ]
