#!/usr/bin/env bash
# The way from a 16:9 photo to the splash screen in the real Qt wizard, on a private virtual X
# desktop (tests/e2e/photo_sessions.sh says which runs and checks).
#   tests/e2e/run_e2e_photo.sh VELMORA VELMORA_CLI
# Exits 77 (skipped) when Xvfb, openbox, xdotool or ImageMagick is not installed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
# shellcheck source=scripts/lib/wizard-session.sh
source "$root/scripts/lib/wizard-session.sh"
# shellcheck source=tests/e2e/photo_sessions.sh
source "$root/tests/e2e/photo_sessions.sh"
take_velmora_arguments "$@"
skip_unless_installed convert
start_test_session

start_program() { start_velmora "$velmora" "$@"; }
dialog_path() { printf '%s' "$1"; }
compose() { "$velmora_cli" compose "$1" "$2" --data "$root/VMR-data" "${@:3}"; }
settings_file() { printf '%s' "$XDG_CONFIG_HOME/velmora/KTLW-VMR.cfg"; }
program_name() { printf velmora; }

failures=0
run_photo_sessions "$root/tests/data/bmpsuite/g/rgb24.bmp" || failures=$?
if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "16:9 photo: filled, fitted, stretched and walked back and forth as velmora-cli compose makes it"
