#!/usr/bin/env bash
# PNG and JPEG pictures in the real wizard, on a private virtual X desktop: for each picture a
# session loads it through the open dialog with real clicks and keystrokes, steps through the
# four pages, saves and exits. The saved file must be byte for byte what velmora-cli compose
# writes for the same picture.
#   tests/e2e/run_e2e_pictures.sh VELMORA VELMORA_CLI
# Exits 77 (skipped) when Xvfb, openbox or xdotool is not installed.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 VELMORA VELMORA_CLI" >&2
  exit 2
fi
velmora=$(realpath "$1")
velmora_cli=$(realpath "$2")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
# shellcheck source=scripts/lib/virtual-desktop.sh
source "$root/scripts/lib/virtual-desktop.sh"

if missing=$(first_missing_tool Xvfb openbox xdotool); then
  echo "skipped: $missing is not installed" >&2
  exit 77
fi

work=$(cd "$(mktemp -d)" && pwd -P)
velmora_pid=""
finish() {
  local status=$?
  if [ -n "$velmora_pid" ] && kill -0 "$velmora_pid" 2>/dev/null; then
    kill "$velmora_pid" 2>/dev/null || true
    wait "$velmora_pid" 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ]; then
    echo "--- velmora's output:" >&2
    cat "$work/velmora.log" >&2 2>/dev/null || true
    echo "--- windows on the screen:" >&2
    xdotool search --onlyvisible --name . getwindowname %@ >&2 2>/dev/null || true
  fi
  stop_virtual_desktop
  rm -rf "$work"
}
trap finish EXIT

export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/out"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
export LSAN_OPTIONS="suppressions=$root/tests/e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

start_virtual_desktop 1280x1024 "$work"

# Loads the picture in the wizard, steps to page 3, saves as OUTPUT (a name ending in .bmp)
# and exits. Each session is a first run, with a settings folder of its own, so that the logos
# stand where compose puts them by default.
save_splash_screen_of() {
  local picture=$1 output=$2
  export XDG_CONFIG_HOME="$work/config/$(basename "$output")"
  mkdir -p "$XDG_CONFIG_HOME"
  (cd "$root" && exec "$velmora") >"$work/velmora.log" 2>&1 &
  velmora_pid=$!

  local wizard dialog message
  wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')
  click "$wizard" 96 148 # Load picture
  dialog=$(wait_for_window 30 '^Load Picture:$')
  type_into_dialog "$dialog" "$picture"
  wait_for_window_gone 30 '^Load Picture:$'

  for _ in 1 2 3; do
    click "$wizard" 333 196 # Next >
  done

  click "$wizard" 96 148 # Save SplashScreen, on page 3
  dialog=$(wait_for_window 30 '^Save SplashScreen:$')
  type_into_dialog "$dialog" "$output"
  wait_for_window_gone 30 '^Save SplashScreen:$'

  # The only box is the message that the file was saved; an error box would show the
  # reading error instead, and the saved file would then be the blank canvas's.
  message=$(wait_for_window 30 '^velmora$')
  timeout 10 xdotool windowactivate --sync "$message"
  xdotool key Return
  wait_for_window_gone 30 '^velmora$'

  click "$wizard" 421 196 # Exit
  wait_until 30 "velmora to end" process_ended "$velmora_pid"
  local status=0
  wait "$velmora_pid" || status=$?
  velmora_pid=""
  if [ "$status" -ne 0 ]; then
    echo "velmora exited with status $status" >&2
    exit 1
  fi
}

failures=0
for name in rgb8_interlaced.png colour420.jpg; do
  picture="$root/tests/data/pictures/$name"
  save_splash_screen_of "$picture" "$work/out/$name.bmp"
  "$velmora_cli" compose "$picture" "$work/expected.bmp" --data "$root/VMR-data"
  if ! cmp "$work/expected.bmp" "$work/out/$name.bmp"; then
    echo "FAIL: the splash screen of $name differs from what velmora-cli compose writes" >&2
    failures=$((failures + 1))
  fi
done

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "PNG and JPEG pictures: both splash screens as velmora-cli compose makes them"
