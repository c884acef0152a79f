#!/usr/bin/env bash
# Times `velmora-cli batch --fit fill --jobs 2` on 12 large JPEG photos (12 to 24 megapixels,
# 4000 x 3000 among them) against vipsthumbnail doing only the fit (--size 800x600 --smartcrop
# centre, two processes of half the files each, libvips decoding each JPEG at a fraction of its
# size) and against ImageMagick doing the whole job (fill and crop to 800 x 600, written as BMP,
# two at once), in pairs alternating, one run each by default. Goals: at least 3x vipsthumbnail's
# time and 15x ImageMagick's. Then the quality of the scaled decoding: the PSNR of the fill,
# decoded whole and decoded scaled, against ImageMagick's Lanczos reduction of the whole picture
# (bench/fill_quality); the scaled one may lose at most 0.5 dB.
# Beside them, djpeg's decoding alone at 1/2 gives the floor no libjpeg-based tool goes below.
# Needs a Release build with the benchmarks (fill_quality), Debian's libvips-tools, imagemagick
# and libjpeg-turbo-progs.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [pairs]" >&2
  exit 2
fi
build=$(realpath "$1")
cli=$build/src/cli/velmora-cli
quality=$build/bench/fill_quality
pairs=${2:-1}
data="$(realpath "$(dirname "$0")/..")/VMR-data"
convert=/usr/bin/convert
for tool in "$cli" "$quality" "$convert" "$(command -v vipsthumbnail || true)" "$(command -v djpeg || true)"; do
  if [ ! -x "$tool" ]; then
    echo "$0: missing ${tool:-vipsthumbnail or djpeg} (build velmora-cli and fill_quality; apt-get install libvips-tools imagemagick libjpeg-turbo-progs)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"

# Photo-like pictures: a smooth random field with fine grain, a different seed and size for each.
sizes=(4000x3000 4000x3000 4032x3024 4032x3024 4608x3456 4608x3456 5120x2880 5120x2880 4000x4000 3000x4000
       6000x4000 5472x3648)
for i in "${!sizes[@]}"; do
  "$convert" -seed "$i" -size 600x450 plasma:fractal -resize "${sizes[$i]}!" -attenuate 0.4 +noise Gaussian \
    -quality 90 "$work/in/photo$i.jpg"
done
files=("$work"/in/*.jpg)
half=$(( ${#files[@]} / 2 ))

seconds() { local start end; start=$(date +%s.%N); "$@" > /dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }
run_velmora() { rm -rf "$work/velmora"; "$cli" batch "$work/in" "$work/velmora" --fit fill --jobs 2 --data "$data"; }
run_vips() {
  rm -rf "$work/vips" && mkdir "$work/vips"
  vipsthumbnail --size 800x600 --smartcrop centre -o "$work/vips/%s.jpg" "${files[@]:0:$half}" &
  vipsthumbnail --size 800x600 --smartcrop centre -o "$work/vips/%s.jpg" "${files[@]:$half}"
  wait
}
# libjpeg-turbo's own decoding of the same files at 1/2, two at once, writing nothing: the floor
# under every tool that decodes them with it (vipsthumbnail picks 1/2 for these photos too).
run_djpeg() { printf '%s\0' "${files[@]}" | xargs -0 -P2 -I{} djpeg -scale 1/2 -outfile /dev/null {}; }
run_magick() {
  rm -rf "$work/magick" && mkdir "$work/magick"
  (cd "$work/in" && ls | xargs -P2 -I{} "$convert" {} -resize '800x600^' -gravity center -extent 800x600 \
    BMP3:"$work/magick/{}.bmp")
}

for pair in $(seq 1 "$pairs"); do
  for side in velmora vips velmora magick djpeg; do
    echo "$pair $side $(seconds "run_$side")"
  done
done > "$work/times"
python3 - "$work/times" <<'PYTHON'
import collections, sys
times = collections.defaultdict(list)
for line in open(sys.argv[1]):
    _, side, seconds = line.split()
    times[side].append(float(seconds))
velmora = min(times["velmora"])
for side, label in (("velmora", "velmora-cli batch --fit fill --jobs 2"), ("vips", "vipsthumbnail, 2 processes"),
                    ("magick", "ImageMagick whole job, 2 at once"), ("djpeg", "djpeg -scale 1/2 alone, 2 at once")):
    print(f"{label:40s} {min(times[side]):7.2f} s")
print(f"vipsthumbnail / velmora-cli  {min(times['vips']) / velmora:.2f}x (goal: at least 3x)")
print(f"ImageMagick / velmora-cli    {min(times['magick']) / velmora:.2f}x (goal: at least 15x)")
PYTHON

arguments=()
for file in "${files[@]}"; do
  "$convert" "$file" -filter Lanczos -resize '800x600^' -gravity center -extent 800x600 -type TrueColor \
    BMP3:"$file.lanczos.bmp"
  arguments+=("$file" "$file.lanczos.bmp")
done
"$quality" "${arguments[@]}"
