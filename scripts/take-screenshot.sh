#!/usr/bin/env bash
# Takes the README's screenshot: velmora on a private 1280 x 1024 virtual X desktop with a
# picture loaded through the open dialog and the wizard on its logo page, so the canvas shows a
# whole splash screen with both logos. The picture, a dusk sky of 800 x 600 pixels, is drawn
# here with ImageMagick: the bundled BMP corpus holds only small test pictures. The program's
# settings go to a temporary folder.
#   scripts/take-screenshot.sh BUILD_DIR OUT.png     for instance: ... out/build/ci docs/screenshot.png
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR OUT.png" >&2
  exit 2
fi
velmora=$(realpath "$1/src/qt/velmora")
out=$(realpath "$2")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
# shellcheck source=scripts/lib/virtual-desktop.sh
source "$root/scripts/lib/virtual-desktop.sh"

if missing=$(first_missing_tool Xvfb openbox xdotool xwd xwininfo xprop convert); then
  echo "$0: $missing is not installed (scripts/install-deps.sh installs everything needed)" >&2
  exit 1
fi
if [ ! -x "$velmora" ]; then
  echo "$0: velmora is not built in $1" >&2
  exit 1
fi

work=$(mktemp -d)
velmora_pid=""
finish() {
  if [ -n "$velmora_pid" ] && kill -0 "$velmora_pid" 2>/dev/null; then
    kill "$velmora_pid" 2>/dev/null || true
    wait "$velmora_pid" 2>/dev/null || true
  fi
  stop_virtual_desktop
  rm -rf "$work"
}
trap finish EXIT

export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

picture="$work/dusk.bmp"
convert \( -size 800x420 gradient:'#0b2a5b'-'#f4a261' -fill '#ffd98a' -draw 'circle 560,420 560,378' \) \
  \( -size 800x180 gradient:'#4a3524'-'#120c07' \) -append -type TrueColor "BMP3:$picture"

start_virtual_desktop 1280x1024 "$work"

(cd "$root" && exec "$velmora") >"$work/velmora.log" 2>&1 &
velmora_pid=$!

wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')
click "$wizard" 96 148 # Load picture
open_dialog=$(wait_for_window 30 '^Load Picture:$')
type_into_dialog "$open_dialog" "$picture"
wait_for_window_gone 30 '^Load Picture:$'
click "$wizard" 333 196 # Next >: the logo page, both logos drawn on the canvas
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

click "$wizard" 421 196 # Exit
wait_until 30 "velmora to end" process_ended "$velmora_pid"
wait "$velmora_pid"
velmora_pid=""
echo "screenshot written to $out"
