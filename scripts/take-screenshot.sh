#!/usr/bin/env bash
# Takes the README's screenshot: velmora on a private 1280 x 1024 virtual X desktop with a
# picture loaded through the open dialog and the wizard on its logo page, so the canvas shows a
# whole splash screen with both logos. The picture, a dusk sky of 800 x 600 pixels, is drawn
# here with ImageMagick: the bundled BMP corpus holds only small test pictures. The program's
# settings go to a temporary folder.
#   scripts/take-screenshot.sh BUILD_DIR OUT.png     for instance: ... out/build/ci docs/screenshot.png
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
# shellcheck source=scripts/lib/wizard-session.sh
source "$root/scripts/lib/wizard-session.sh"
expect_arguments 2 2 "BUILD_DIR OUT.png" "$@"
velmora=$(realpath "$1/src/qt/velmora")
out=$(realpath "$2")

if missing=$(first_missing_tool Xvfb openbox xdotool xwd xwininfo xprop convert); then
  echo "$0: $missing is not installed (scripts/install-deps.sh installs everything needed)" >&2
  exit 1
fi
if [ ! -x "$velmora" ]; then
  echo "$0: velmora is not built in $1" >&2
  exit 1
fi

open_work_folder
use_private_user_folders

picture="$work/dusk.bmp"
convert \( -size 800x420 gradient:'#0b2a5b'-'#f4a261' -fill '#ffd98a' -draw 'circle 560,420 560,378' \) \
  \( -size 800x180 gradient:'#4a3524'-'#120c07' \) -append -type TrueColor "BMP3:$picture"

start_virtual_desktop 1280x1024 "$work"

start_velmora "$velmora"
wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')
load_picture "$wizard" "$picture"
# The logo page: both logos drawn on the canvas.
next_page "$wizard"
# The pointer rests on the gradient, where it lights up no button.
xdotool mousemove 4 1020

# Repainting has ended when two screenshots in a row are the same.
capture_screen "$work/previous.png"
deadline=$((SECONDS + 20))
while :; do
  capture_screen "$work/latest.png"
  if cmp -s "$work/previous.png" "$work/latest.png"; then
    break
  fi
  if ((SECONDS >= deadline)); then
    echo "$0: the screen kept changing for 20 s" >&2
    exit 1
  fi
  mv "$work/latest.png" "$work/previous.png"
done
cp "$work/latest.png" "$out"

exit_wizard "$wizard" velmora
echo "screenshot written to $out"
