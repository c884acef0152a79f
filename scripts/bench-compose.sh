#!/usr/bin/env bash
# Times one whole `velmora-cli compose` beside ImageMagick doing the same job, each a whole
# process: a 1024 x 768 24-bit BMP stretched to 800 x 600, both logos keyed and laid over it at
# 30 % (velmora's mix, ImageMagick's alpha), a 5-5-5 BMP written. Everything lies on tmpfs
# (/dev/shm), and the two programs run in alternating pairs, so both see the same machine. The
# minor page faults of each run come from the kernel's own count (wait4). Goals: ImageMagick's
# median at least 3.3 times velmora's, and at most 2,000 minor page faults for velmora.
# Needs python3 and Debian's imagemagick (/usr/bin/convert); hyperfine, when installed, gives
# a second opinion on the times.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [pairs]" >&2
  exit 2
fi
cli="$(realpath "$1")/src/cli/velmora-cli"
pairs="${2:-40}"
data="$(realpath "$(dirname "$0")/..")/VMR-data"
convert=/usr/bin/convert
for tool in "$cli" "$convert"; do
  if [ ! -x "$tool" ]; then
    echo "$0: missing $tool (build velmora-cli; apt-get install imagemagick)" >&2
    exit 1
  fi
done

work="$(mktemp -d /dev/shm/velmora-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/VMR-data"
# A smooth random picture, like a photo.
"$convert" -seed 7 -size 1024x768 plasma:fractal -type TrueColor "BMP3:$work/photo.bmp"
# Both logos are keyed by their bottom-left pixel's colour.
key() { "$convert" "$1" -format "%[pixel:p{0,$(($("$convert" "$1" -format %h info:) - 1))}]" info:; }
sim_key="$(key "$work/VMR-data/msfs2002_logo.bmp")"
pub_key="$(key "$work/VMR-data/ms_logo.bmp")"
sim_top=$((141 - $("$convert" "$work/VMR-data/msfs2002_logo.bmp" -format %h info:)))
pub_top=$((590 - $("$convert" "$work/VMR-data/ms_logo.bmp" -format %h info:)))

velmora=("$cli" compose "$work/photo.bmp" "$work/velmora.bmp" --data "$work/VMR-data" --stretch --no-stamp)
magick=("$convert" "$work/photo.bmp" -sample '800x600!'
  '(' "$work/VMR-data/msfs2002_logo.bmp" -transparent "$sim_key" -channel A -evaluate multiply 0.3 +channel ')'
  -geometry "+92+$sim_top" -composite
  '(' "$work/VMR-data/ms_logo.bmp" -transparent "$pub_key" -channel A -evaluate multiply 0.3 +channel ')'
  -geometry "+0+$pub_top" -composite
  -define bmp:subtype=RGB555 "BMP3:$work/magick.bmp")

python3 - "$pairs" "${#velmora[@]}" "${velmora[@]}" "${magick[@]}" <<'PYTHON'
import os, statistics, subprocess, sys, time
pairs, count = int(sys.argv[1]), int(sys.argv[2])
commands = {"velmora-cli compose": sys.argv[3:3 + count], "ImageMagick convert": sys.argv[3 + count:]}
def run(command):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed")
    return seconds, usage.ru_minflt
for command in commands.values():  # one warm-up run each
    run(command)
times = {name: [] for name in commands}
faults = {name: [] for name in commands}
for _ in range(pairs):
    for name, command in commands.items():
        seconds, minor = run(command)
        times[name].append(seconds)
        faults[name].append(minor)
for name in commands:
    print(f"{name:20} median {statistics.median(times[name]) * 1000:6.1f} ms, "
          f"minor page faults median {statistics.median(faults[name]):.0f}")
ratio = statistics.median(times["ImageMagick convert"]) / statistics.median(times["velmora-cli compose"])
print(f"ImageMagick / velmora: {ratio:.2f}x (goal: at least 3.3x); "
      f"velmora faults goal: at most 2000")
PYTHON

if command -v hyperfine > /dev/null; then
  printf -v velmora_line '%q ' "${velmora[@]}"
  printf -v magick_line '%q ' "${magick[@]}"
  hyperfine -N --warmup 3 --runs "$pairs" --command-name "velmora-cli compose" "$velmora_line" \
    --command-name "ImageMagick convert" "$magick_line"
fi
