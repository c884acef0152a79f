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

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
# shellcheck source=scripts/lib/wizard-session.sh
source "$root/scripts/lib/wizard-session.sh"
# shellcheck source=tests/e2e/window_checks.sh
source "$root/tests/e2e/window_checks.sh"
take_velmora_arguments "$@"
start_test_session

picture="$root/tests/data/bmpsuite/g/rgb24.bmp"
chosen_name="$work/out/splash"
saved_file="$chosen_name.bmp"

start_velmora "$velmora"
wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')

# --- The windows towards the window manager: placement, transient and modal behaviour.
window_failures=0
main_window=$(wait_for_window 30 '^Velmora \(VMR\) v\.1\.1$')
check_modal_wizard "$main_window" "$wizard" || window_failures=$((window_failures + 1))
check_information_box "$main_window" "$wizard" || window_failures=$((window_failures + 1))
# ---

load_picture "$wizard" "$picture"
next_page "$wizard" 3

# --- A name in a folder that does not exist, 250 characters long: the error box shows it whole.
unwritable="$work/out/$(printf 'f%.0s' $(seq 1 200))"
unwritable="$unwritable$(printf 'g%.0s' $(seq 1 $((250 - ${#unwritable} - 11))))/splash.bmp"
save_splash_screen "$wizard" "$unwritable"
check_centred_box '^velmora$' || window_failures=$((window_failures + 1))
confirm_message_box
# ---

save_splash_screen "$wizard" "$chosen_name"
check_centred_box '^velmora$' || window_failures=$((window_failures + 1))
confirm_message_box
exit_wizard "$wizard" velmora

failures=$window_failures

if grep -q "font .* is missing" "$work/velmora.log"; then
  echo "FAIL: velmora did not find the layouts' font; its captions are condensed" >&2
  failures=$((failures + 1))
fi

"$velmora_cli" compose "$picture" "$work/expected.bmp" --data "$root/VMR-data"
expect_same_file "$work/expected.bmp" "$saved_file" "velmora-cli compose" || failures=$((failures + 1))
expect_settings "$XDG_CONFIG_HOME/velmora/KTLW-VMR.cfg" "$picture" "$saved_file" || failures=$((failures + 1))

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "wizard session: saved file and settings as expected"
