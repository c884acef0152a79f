#!/usr/bin/env bash
# PNG and JPEG pictures in the real wizard, on a private virtual X desktop: for each picture a
# session loads it through the open dialog with real clicks and keystrokes, steps through the
# four pages, saves and exits. The saved file must be byte for byte what velmora-cli compose
# writes for the same picture.
#   tests/e2e/run_e2e_pictures.sh VELMORA VELMORA_CLI
# Exits 77 (skipped) when Xvfb, openbox or xdotool is not installed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
# shellcheck source=scripts/lib/wizard-session.sh
source "$root/scripts/lib/wizard-session.sh"
take_velmora_arguments "$@"
start_test_session

# Loads the picture in the wizard, steps to page 3, saves as OUTPUT (a name ending in .bmp)
# and exits. Each session is a first run, with a settings folder of its own, so that the logos
# stand where compose puts them by default.
save_splash_screen_of() {
  local picture=$1 output=$2
  export XDG_CONFIG_HOME="$work/config/${output##*/}"
  mkdir -p "$XDG_CONFIG_HOME"
  start_velmora "$velmora"

  local wizard
  wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')
  load_picture "$wizard" "$picture"
  next_page "$wizard" 3
  save_splash_screen "$wizard" "$output"
  # The only box is the message that the file was saved; an error box would show the
  # reading error instead, and the saved file would then be the blank canvas's.
  confirm_message_box
  exit_wizard "$wizard" velmora
}

failures=0
for name in rgb8_interlaced.png colour420.jpg; do
  picture="$root/tests/data/pictures/$name"
  save_splash_screen_of "$picture" "$work/out/$name.bmp"
  "$velmora_cli" compose "$picture" "$work/expected.bmp" --data "$root/VMR-data"
  expect_same_file "$work/expected.bmp" "$work/out/$name.bmp" "velmora-cli compose" || failures=$((failures + 1))
done

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "PNG and JPEG pictures: both splash screens as velmora-cli compose makes them"
