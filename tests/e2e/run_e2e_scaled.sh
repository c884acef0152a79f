#!/usr/bin/env bash
# velmora on screens scaled to 100, 125, 150 and 200 % (QT_SCALE_FACTOR) on a private virtual X
# desktop: at each factor the wizard sits at the desktop's corner by the placement rule, and
# each wizard page and the "?" box are shot into SHOTS_DIR when it is given
# (tests/e2e/scaled_session.sh). VELMORA_SCALES names other percentages ("100" alone, say).
#   tests/e2e/run_e2e_scaled.sh VELMORA VELMORA_CLI [SHOTS_DIR]
# Exits 77 (skipped) when Xvfb, openbox or xdotool is not installed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
# shellcheck source=scripts/lib/wizard-session.sh
source "$root/scripts/lib/wizard-session.sh"
# shellcheck source=tests/e2e/window_checks.sh
source "$root/tests/e2e/window_checks.sh"
# shellcheck source=tests/e2e/scaled_session.sh
source "$root/tests/e2e/scaled_session.sh"
shots=${3:+$(mkdir -p "$3" && cd "$3" && pwd -P)}
take_velmora_arguments "$1" "$2"
skip_unless_installed Xvfb openbox xdotool xwd convert
open_work_folder
use_private_user_folders
start_virtual_desktop 2560x2048 "$work"

picture="$root/tests/data/bmpsuite/g/rgb24.bmp"
failures=0
for scale_percent in ${VELMORA_SCALES:-100 125 150 200}; do
  rm -rf "$XDG_CONFIG_HOME/velmora"
  QT_SCALE_FACTOR=$(awk -v p="$scale_percent" 'BEGIN { print p / 100 }')
  export QT_SCALE_FACTOR
  start_velmora "$velmora"
  wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')
  scaled_session "$wizard" "qt-$scale_percent" "$picture" || failures=$((failures + 1))
  click_scaled "$wizard" 421 196 # Cancel
  wait_until 30 "velmora to end" process_ended "$velmora_pid"
  velmora_pid=""
done
if grep -q "font .* is missing" "$work/velmora.log"; then
  echo "FAIL: velmora did not find the scaled screens' font" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "scaled screens: the wizard at the desktop's corner at every factor"
