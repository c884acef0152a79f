#!/usr/bin/env bash
# Starts an installed velmora as a user does from the desktop's menu: from a scratch home folder
# that holds no VMR-data, on a private virtual X desktop. The wizard must come up with no error
# box (a missing stock picture would show one first), and Exit must end the program and write
# the settings file in that home's configuration folder.
# Usage: packaging/check-installed-wizard.sh VELMORA
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
# shellcheck source=scripts/lib/wizard-session.sh
source "$root/scripts/lib/wizard-session.sh"
expect_arguments 1 1 VELMORA "$@"
velmora=$1
skip_unless_installed Xvfb openbox xdotool
open_work_folder
use_private_user_folders
export HOME=$work/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME"
start_virtual_desktop 1280x1024 "$work"

started=$SECONDS
(cd "$HOME" && exec "$velmora") > "$work/velmora.log" 2>&1 &
velmora_pid=$!
wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')
echo "the wizard is on the screen after $((SECONDS - started)) s"
if visible_window '^velmora$' > /dev/null; then
  echo "an error box came up: $(cat "$work/velmora.log")" >&2
  exit 1
fi
exit_wizard "$wizard" velmora
[ -f "$HOME/.config/velmora/KTLW-VMR.cfg" ] || { echo "no settings file in the scratch home" >&2; exit 1; }
echo "Exit ended velmora and wrote $HOME/.config/velmora/KTLW-VMR.cfg"
