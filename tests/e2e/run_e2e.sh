#!/usr/bin/env bash
# One wizard session as a person runs it, on a private virtual X desktop: real mouse clicks and
# keystrokes load a bundled picture through the open dialog, step through the four pages, save
# through the save dialog under a name without ".bmp", confirm the message and exit. The saved
# file must be byte for byte what velmora-cli compose writes for the same picture, and the
# settings file must hold exactly what the wizard's close writes. On the way, it checks how the
# windows sit on the desktop and behave towards the window manager (tests/e2e/window_checks.sh),
# that a too long path in an error box is shown whole, and that the layouts' own font was found.
#   tests/e2e/run_e2e.sh VELMORA VELMORA_CLI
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
# shellcheck source=tests/e2e/window_checks.sh
source "$root/tests/e2e/window_checks.sh"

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

# The user's own folders: a first run with no settings file.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/out"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# For a sanitizer build: leaks inside the desktop's own libraries are not the program's.
export LSAN_OPTIONS="suppressions=$root/tests/e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

start_virtual_desktop 1280x1024 "$work"

picture="$root/tests/data/bmpsuite/g/rgb24.bmp"
chosen_name="$work/out/splash"
saved_file="$chosen_name.bmp"

(cd "$root" && exec "$velmora") >"$work/velmora.log" 2>&1 &
velmora_pid=$!

wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')

# --- The windows towards the window manager: placement, transient and modal behaviour.
window_failures=0
main_window=$(wait_for_window 30 '^Velmora \(VMR\) v\.1\.1$')
check_modal_wizard "$main_window" "$wizard" || window_failures=$((window_failures + 1))
check_information_box "$main_window" "$wizard" || window_failures=$((window_failures + 1))
# ---

click "$wizard" 96 148 # Load picture
open_dialog=$(wait_for_window 30 '^Load Picture:$')
type_into_dialog "$open_dialog" "$picture"
wait_for_window_gone 30 '^Load Picture:$'

for _ in 1 2 3; do
  click "$wizard" 333 196 # Next >
done

# --- A name in a folder that does not exist, 250 characters long: the error box shows it whole.
unwritable="$work/out/$(printf 'f%.0s' $(seq 1 200))"
unwritable="$unwritable$(printf 'g%.0s' $(seq 1 $((250 - ${#unwritable} - 11))))/splash.bmp"
click "$wizard" 96 148 # Save SplashScreen, on page 3
save_dialog=$(wait_for_window 30 '^Save SplashScreen:$')
type_into_dialog "$save_dialog" "$unwritable"
wait_for_window_gone 30 '^Save SplashScreen:$'
check_centred_box '^velmora$' || window_failures=$((window_failures + 1))
error_box=$(wait_for_window 30 '^velmora$')
timeout 10 xdotool windowactivate --sync "$error_box"
xdotool key Return
wait_for_window_gone 30 '^velmora$'
# ---

click "$wizard" 96 148 # Save SplashScreen, on page 3
save_dialog=$(wait_for_window 30 '^Save SplashScreen:$')
type_into_dialog "$save_dialog" "$chosen_name"
wait_for_window_gone 30 '^Save SplashScreen:$'

# The message box is captioned with the application title, the program file's name.
message=$(wait_for_window 30 '^velmora$')
check_centred_box '^velmora$' || window_failures=$((window_failures + 1))
timeout 10 xdotool windowactivate --sync "$message"
xdotool key Return
wait_for_window_gone 30 '^velmora$'

click "$wizard" 421 196 # Exit
wait_until 30 "velmora to end" process_ended "$velmora_pid"
status=0
wait "$velmora_pid" || status=$?
velmora_pid=""
if [ "$status" -ne 0 ]; then
  echo "velmora exited with status $status" >&2
  exit 1
fi

failures=$window_failures

if grep -q "font .* is missing" "$work/velmora.log"; then
  echo "FAIL: velmora did not find the layouts' font; its captions are condensed" >&2
  failures=$((failures + 1))
fi

"$velmora_cli" compose "$picture" "$work/expected.bmp" --data "$root/VMR-data"
if ! cmp "$work/expected.bmp" "$saved_file"; then
  echo "FAIL: $saved_file differs from what velmora-cli compose writes" >&2
  failures=$((failures + 1))
fi

settings="$XDG_CONFIG_HOME/velmora/KTLW-VMR.cfg"
printf '%s\r\n' "[settings]" "loaddir=$picture" "savedir=$saved_file" \
  "transparency=30" "xfs=92" "yfs=141" "yms=590" >"$work/expected.cfg"
if ! cmp "$work/expected.cfg" "$settings"; then
  echo "FAIL: the settings file differs; expected:" >&2
  cat -A "$work/expected.cfg" >&2
  echo "found:" >&2
  cat -A "$settings" >&2 || true
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "wizard session: saved file and settings as expected"
