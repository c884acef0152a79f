#!/usr/bin/env bash
# Times `velmora-cli batch --fit fill` on 100 pictures of 1920 x 1080 beside ImageMagick doing the
# same fill-and-crop to 800 x 600 one file at a time, two files at once (xargs -P2), both in one
# hyperfine run. Goal: batch at least 3x faster. KIND is the input format, jpg (default, as
# people's pictures mostly are) or bmp.
# Measure a Release build on a quiet machine: both sides use every core.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [jpg|bmp] [runs]" >&2
  exit 2
fi
cli="$(realpath "$1")/src/cli/velmora-cli"
kind="${2:-jpg}"
runs="${3:-5}"
data="$(realpath "$(dirname "$0")/..")/VMR-data"
# Debian's ImageMagick 6 itself, whatever else is first on the PATH.
convert=/usr/bin/convert
for tool in "$cli" "$convert" "$(command -v hyperfine || true)"; do
  if [ ! -x "$tool" ]; then
    echo "$0: missing ${tool:-hyperfine} (build velmora-cli; apt-get install imagemagick hyperfine)" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"

# One smooth random picture (like a photo, unlike a flat test card), rolled by a different
# offset for each file so that no two inputs are alike.
"$convert" -seed 7 -size 1920x1080 plasma:fractal -blur 0x1 "$work/base.ppm"
for i in $(seq -w 1 100); do
  "$convert" "$work/base.ppm" -roll "+$((10#$i * 19))+$((10#$i * 7))" -quality 90 "$work/in/picture$i.$kind"
done

hyperfine --warmup 1 --runs "$runs" --export-json "$work/times.json" \
  --prepare "rm -rf '$work/velmora' '$work/imagemagick' && mkdir '$work/imagemagick'" \
  --command-name "velmora-cli batch" \
  "'$cli' batch '$work/in' '$work/velmora' --fit fill --data '$data' 2>/dev/null" \
  --command-name "ImageMagick, 2 at once" \
  "cd '$work/in' && ls | xargs -P2 -I{} $convert {} -resize '800x600^' -gravity center -extent 800x600 BMP3:'$work/imagemagick/{}.bmp'"

python3 - "$work/times.json" <<'EOF'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
velmora, magick = results["velmora-cli batch"], results["ImageMagick, 2 at once"]
print(f"velmora-cli batch      {velmora['median']:.3f} s (median)")
print(f"ImageMagick, 2 at once {magick['median']:.3f} s (median)")
print(f"ImageMagick / batch    {magick['median'] / velmora['median']:.2f}x (goal: at least 3x)")
EOF
