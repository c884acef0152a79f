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

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
# shellcheck source=scripts/lib/wizard-session.sh
source "$root/scripts/lib/wizard-session.sh"
# shellcheck source=scripts/lib/wine-session.sh
source "$root/scripts/lib/wine-session.sh"
expect_arguments 2 3 "VELMORA_EXE VELMORA_CLI_EXE [LINUX_VELMORA_CLI]" "$@"
skip_unless_installed wine wineserver winepath Xvfb openbox xdotool
velmora=$(realpath "$1")
velmora_cli=$(realpath "$2")
linux_cli=${3:+$(realpath "$3")}

open_work_folder

start_virtual_desktop 1280x1024 "$work"

start_wine_prefix
settings=$wine_settings

if [ -n "${VELMORA_WINDOW_TESTS:-}" ]; then
  wine "$VELMORA_WINDOW_TESTS" --gtest_brief=1
fi

mkdir -p "$work/out"
picture="$root/tests/data/bmpsuite/g/rgb24.bmp"
chosen_name="$work/out/splash"
saved_file="$chosen_name.bmp"

started=$(date +%s.%N)
start_velmora wine "$velmora"
wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')
shown=$(date +%s.%N)
echo "velmora.exe started to a shown wizard in $(awk -v a="$started" -v b="$shown" 'BEGIN { printf "%.2f", b - a }') s"

load_picture "$wizard" "$(windows_path "$picture")"
next_page "$wizard" 3
save_splash_screen "$wizard" "$(windows_path "$chosen_name")"
confirm_message_box
exit_wizard "$wizard" velmora.exe

failures=0
(cd "$root" && wine "$velmora_cli" compose "$(windows_path "$picture")" "$(windows_path "$work/expected.bmp")" \
  --data "$(windows_path "$root/VMR-data")")
expect_same_file "$work/expected.bmp" "$saved_file" "velmora-cli.exe compose" || failures=$((failures + 1))
if [ -n "$linux_cli" ]; then
  "$linux_cli" compose "$picture" "$work/expected-linux.bmp" --data "$root/VMR-data"
  expect_same_file "$work/expected-linux.bmp" "$saved_file" "the Linux velmora-cli compose" ||
    failures=$((failures + 1))
fi
expect_settings "$settings" "$(windows_path "$picture")" "$(windows_path "$saved_file")" || failures=$((failures + 1))

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "wizard session under Wine: saved file and settings as expected"
