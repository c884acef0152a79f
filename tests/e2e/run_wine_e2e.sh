#!/usr/bin/env bash
# One wizard session of velmora.exe under Wine, as a person runs it, on a private virtual X
# desktop: real mouse clicks and keystrokes load a bundled picture through the system's open
# dialog (a typed Z:\ path and Return), step through the four pages, save through the save dialog
# under a name without ".bmp", confirm the message and exit. The saved file must be byte for byte
# what velmora-cli.exe compose writes for the same picture (and what the Linux velmora-cli writes,
# when its path is given), and the settings file in Wine's roaming application-data folder must
# hold exactly the six keys, in order, with CRLF line ends.
#   tests/e2e/run_wine_e2e.sh VELMORA_EXE VELMORA_CLI_EXE [LINUX_VELMORA_CLI]
# A fresh Wine prefix is made in a temporary folder, unless VELMORA_WINE_PREFIX names one to reuse
# (its Velmora settings are removed first). When VELMORA_WINDOW_TESTS names the Win32 window
# tests (win32_tests.exe), they run first on the same desktop. The seconds from starting
# velmora.exe to the wizard on the screen are printed. Exits 77 (skipped) when Wine, Xvfb,
# openbox or xdotool is missing.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 VELMORA_EXE VELMORA_CLI_EXE [LINUX_VELMORA_CLI]" >&2
  exit 2
fi
velmora=$(realpath "$1")
velmora_cli=$(realpath "$2")
linux_cli=${3:+$(realpath "$3")}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
# shellcheck source=scripts/lib/virtual-desktop.sh
source "$root/scripts/lib/virtual-desktop.sh"

if missing=$(first_missing_tool wine wineserver winepath Xvfb openbox xdotool); then
  echo "skipped: $missing is not installed" >&2
  exit 77
fi

work=$(cd "$(mktemp -d)" && pwd -P)
velmora_pid=""
finish() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "--- windows on the screen:" >&2
    xdotool search --onlyvisible --name . getwindowname %@ >&2 2>/dev/null || true
    echo "--- velmora.exe's output:" >&2
    cat "$work/velmora.log" >&2 2>/dev/null || true
  fi
  # Ends velmora.exe if it still runs, and every other program of this prefix with it.
  wineserver -k 2>/dev/null || true
  if [ -n "$velmora_pid" ]; then wait "$velmora_pid" 2>/dev/null || true; fi
  stop_virtual_desktop
  rm -rf "$work"
}
trap finish EXIT

# The Windows path of a Linux file: Wine's drive Z: is the Linux root.
windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

start_virtual_desktop 1280x1024 "$work"

export WINEDEBUG=-all WINEARCH=win64
# Wine's first start would offer to install Mono and Gecko; the program needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${VELMORA_WINE_PREFIX:-$work/prefix}
mkdir -p "$WINEPREFIX"
wineserver -p
wine wineboot --init >/dev/null 2>&1
# Debian's Wine does not look into fonts-wine's folder by itself; the layouts' "MS Sans Serif"
# and the boxes' Tahoma are found once the prefix's font folder holds them.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d /usr/share/wine/fonts ]; then
  ln -sf /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$fonts/" 2>/dev/null || true
fi
appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")
settings="$appdata/Velmora/KTLW-VMR.cfg"
rm -f "$settings"

if [ -n "${VELMORA_WINDOW_TESTS:-}" ]; then
  wine "$VELMORA_WINDOW_TESTS" --gtest_brief=1
fi

mkdir -p "$work/out"
picture="$root/tests/data/bmpsuite/g/rgb24.bmp"
chosen_name="$work/out/splash"
saved_file="$chosen_name.bmp"

started=$(date +%s.%N)
(cd "$root" && exec wine "$velmora") >"$work/velmora.log" 2>&1 &
velmora_pid=$!

wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')
shown=$(date +%s.%N)
echo "velmora.exe started to a shown wizard in $(awk -v a="$started" -v b="$shown" 'BEGIN { printf "%.2f", b - a }') s"

click "$wizard" 96 148 # Load picture
open_dialog=$(wait_for_window 30 '^Load Picture:$')
type_into_dialog "$open_dialog" "$(windows_path "$picture")"
wait_for_window_gone 30 '^Load Picture:$'

for _ in 1 2 3; do
  click "$wizard" 333 196 # Next >
done

click "$wizard" 96 148 # Save SplashScreen, on page 3
save_dialog=$(wait_for_window 30 '^Save SplashScreen:$')
type_into_dialog "$save_dialog" "$(windows_path "$chosen_name")"
wait_for_window_gone 30 '^Save SplashScreen:$'

# The message box is captioned with the application title, the program file's name.
message=$(wait_for_window 30 '^velmora$')
timeout 10 xdotool windowactivate --sync "$message"
xdotool key Return
wait_for_window_gone 30 '^velmora$'

click "$wizard" 421 196 # Exit
wait_until 30 "velmora.exe to end" process_ended "$velmora_pid"
status=0
wait "$velmora_pid" || status=$?
velmora_pid=""
if [ "$status" -ne 0 ]; then
  echo "velmora.exe exited with status $status" >&2
  exit 1
fi

failures=0
same_file() { # EXPECTED FOUND WHAT
  if ! cmp "$1" "$2"; then
    echo "FAIL: $2 differs from what $3 writes" >&2
    failures=$((failures + 1))
  fi
}

(cd "$root" && wine "$velmora_cli" compose "$(windows_path "$picture")" "$(windows_path "$work/expected.bmp")" \
  --data "$(windows_path "$root/VMR-data")")
same_file "$work/expected.bmp" "$saved_file" "velmora-cli.exe compose"
if [ -n "$linux_cli" ]; then
  "$linux_cli" compose "$picture" "$work/expected-linux.bmp" --data "$root/VMR-data"
  same_file "$work/expected-linux.bmp" "$saved_file" "the Linux velmora-cli compose"
fi

printf '%s\r\n' "[settings]" "loaddir=$(windows_path "$picture")" "savedir=$(windows_path "$saved_file")" \
  "transparency=30" "xfs=92" "yfs=141" "yms=590" >"$work/expected.cfg"
if ! cmp "$work/expected.cfg" "$settings"; then
  echo "FAIL: the settings file $settings differs; expected:" >&2
  cat -A "$work/expected.cfg" >&2
  echo "found:" >&2
  cat -A "$settings" >&2 || true
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "wizard session under Wine: saved file and settings as expected"
