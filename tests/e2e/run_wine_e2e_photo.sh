#!/usr/bin/env bash
# The way from a 16:9 photo to the splash screen in velmora.exe under Wine, on a private virtual
# X desktop (tests/e2e/photo_sessions.sh says which runs and checks); the files are compared with
# velmora-cli.exe's.
#   tests/e2e/run_wine_e2e_photo.sh VELMORA_EXE VELMORA_CLI_EXE
# Exits 77 (skipped) when Wine, Xvfb, openbox, xdotool or ImageMagick is missing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
# shellcheck source=scripts/lib/wizard-session.sh
source "$root/scripts/lib/wizard-session.sh"
# shellcheck source=scripts/lib/wine-session.sh
source "$root/scripts/lib/wine-session.sh"
# shellcheck source=tests/e2e/photo_sessions.sh
source "$root/tests/e2e/photo_sessions.sh"
expect_arguments 2 2 "VELMORA_EXE VELMORA_CLI_EXE" "$@"
skip_unless_installed wine wineserver winepath Xvfb openbox xdotool convert
velmora=$(realpath "$1")
velmora_cli=$(realpath "$2")

open_work_folder
start_virtual_desktop 1280x1024 "$work"
start_wine_prefix
mkdir -p "$work/out"

start_program() { start_velmora wine "$velmora" "$@"; }
dialog_path() { windows_path "$1"; }
compose() {
  (cd "$root" && wine "$velmora_cli" compose "$(windows_path "$1")" "$(windows_path "$2")" \
    --data "$(windows_path "$root/VMR-data")" "${@:3}")
}
settings_file() { printf '%s' "$wine_settings"; }
program_name() { printf velmora.exe; }

failures=0
run_photo_sessions "$root/tests/data/bmpsuite/g/rgb24.bmp" || failures=$?
if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "16:9 photo under Wine: filled, fitted, stretched and walked back and forth as velmora-cli.exe compose makes it"
