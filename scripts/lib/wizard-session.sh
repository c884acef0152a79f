# shellcheck shell=bash
# One velmora session on a private virtual X desktop, as the end-to-end tests and the screenshot
# script drive it: their arguments and tools, a work folder removed at exit, private user folders,
# the program started and ended, the wizard's steps by real clicks and keystrokes, and the checks
# of what it wrote. Sourced by scripts running under `set -euo pipefail`; brings in
# scripts/lib/virtual-desktop.sh.

session_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
# shellcheck source=scripts/lib/virtual-desktop.sh
source "$session_root/scripts/lib/virtual-desktop.sh"

# expect_arguments LEAST MOST USAGE ARG...: exits 2 with the usage line unless LEAST to MOST
# arguments follow.
expect_arguments() {
  local least=$1 most=$2 usage=$3
  shift 3
  if [ $# -lt "$least" ] || [ $# -gt "$most" ]; then
    echo "usage: $0 $usage" >&2
    exit 2
  fi
}

# take_velmora_arguments "$@": the Linux end-to-end tests' arguments, VELMORA VELMORA_CLI, as
# velmora and velmora_cli by their full paths; exits 2 with the usage line unless both are given.
# shellcheck disable=SC2034 # the variables are the sourcing script's
take_velmora_arguments() {
  expect_arguments 2 2 "VELMORA VELMORA_CLI" "$@"
  velmora=$(realpath "$1")
  velmora_cli=$(realpath "$2")
}

# skip_unless_installed PROGRAM...: exits 77, the test runner's "skipped", when one is missing.
skip_unless_installed() {
  local missing
  if missing=$(first_missing_tool "$@"); then
    echo "skipped: $missing is not installed" >&2
    exit 77
  fi
}

# open_work_folder: sets work to a fresh temporary folder, by its path without links (the
# program reports paths that way), and arms finish_session for the script's exit.
open_work_folder() {
  work=$(cd "$(mktemp -d)" && pwd -P)
  trap finish_session EXIT
}

velmora_pid=""

# end_velmora: ends velmora if it still runs. A script whose program runs under another
# program (Wine) defines its own after sourcing this file.
end_velmora() {
  if [ -n "$velmora_pid" ] && kill -0 "$velmora_pid" 2>/dev/null; then
    kill "$velmora_pid" 2>/dev/null || true
    wait "$velmora_pid" 2>/dev/null || true
  fi
}

# finish_session: on failure shows the windows still on the screen and velmora's output, then
# ends velmora and the desktop and removes the work folder.
finish_session() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "--- windows on the screen:" >&2
    xdotool search --onlyvisible --name . getwindowname %@ >&2 2>/dev/null || true
    echo "--- velmora's output:" >&2
    cat "$work/velmora.log" >&2 2>/dev/null || true
  fi
  end_velmora
  stop_virtual_desktop
  rm -rf "$work"
}

# use_private_user_folders: the user's own folders inside the work folder, so that velmora
# starts as on a first run with no settings file; Qt draws on the virtual X desktop.
use_private_user_folders() {
  export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
  # For a sanitizer build: leaks inside the desktop's own libraries are not the program's.
  export LSAN_OPTIONS="suppressions=$session_root/tests/e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# start_test_session: skips the test unless the desktop's programs are installed; otherwise a
# work folder with an empty out folder, the user's folders in it and the desktop started on them.
start_test_session() {
  skip_unless_installed Xvfb openbox xdotool
  open_work_folder
  use_private_user_folders
  mkdir -p "$work/out"
  start_virtual_desktop 1280x1024 "$work"
}

# start_velmora COMMAND...: runs COMMAND in the source tree (where the program finds its
# data), its output in the work folder's velmora.log, and leaves its process id in velmora_pid.
start_velmora() {
  (cd "$session_root" && exec "$@") >"$work/velmora.log" 2>&1 &
  velmora_pid=$!
}

# load_picture WIZARD PATH: Load picture, with PATH typed into the open dialog.
load_picture() {
  local dialog
  click "$1" 96 148 # Load picture
  dialog=$(wait_for_window 30 '^Load Picture:$')
  type_into_dialog "$dialog" "$2"
  wait_for_window_gone 30 '^Load Picture:$'
}

# choose_oversize WIZARD ask|fill|fit: the page 0 choice for pictures larger than the canvas.
choose_oversize() {
  case $2 in
    ask) click "$1" 160 114 ;;
    fill) click "$1" 261 114 ;;
    fit) click "$1" 354 114 ;;
    *) echo "choose_oversize: no choice $2" >&2 && return 1 ;;
  esac
}

# press_return_in TITLE_REGEX: presses Return, the default button, in the box of that title and
# waits for the box to close.
press_return_in() {
  local box
  box=$(wait_for_window 30 "$1")
  timeout 10 xdotool windowactivate --sync "$box"
  xdotool key Return
  wait_for_window_gone 30 "$1"
}

# answer_yes: presses Return, the default "Yes", in the question box "Confirm".
answer_yes() { press_return_in '^Confirm$'; }

# walk_pages WIZARD STEPS: T "Test" (on page 2), B "< Back", N "Next >", one letter each.
walk_pages() {
  local step i
  for ((i = 0; i < ${#2}; i++)); do
    step=${2:i:1}
    case $step in
      T) click "$1" 365 108 ;;
      B) click "$1" 205 196 ;;
      N) click "$1" 333 196 ;;
      *) echo "walk_pages: no step $step" >&2 && return 1 ;;
    esac
  done
}

# next_page WIZARD [COUNT]: Next >, COUNT times (once by default).
next_page() {
  local i
  for ((i = 0; i < ${2:-1}; i++)); do
    click "$1" 333 196 # Next >
  done
}

# save_splash_screen WIZARD PATH: Save SplashScreen, on page 3, with PATH typed into the save
# dialog.
save_splash_screen() {
  local dialog
  click "$1" 96 148 # Save SplashScreen, on page 3
  dialog=$(wait_for_window 30 '^Save SplashScreen:$')
  type_into_dialog "$dialog" "$2"
  wait_for_window_gone 30 '^Save SplashScreen:$'
}

# confirm_message_box: presses Return, its only button, in the message box, which is captioned
# with the application title, the program file's name.
confirm_message_box() { press_return_in '^velmora$'; }

# exit_wizard WIZARD NAME: Exit, then waits for velmora, called NAME in messages, to end; fails
# when it ends with another status than 0.
exit_wizard() {
  local status=0
  click "$1" 421 196 # Exit
  wait_until 30 "$2 to end" process_ended "$velmora_pid"
  wait "$velmora_pid" || status=$?
  velmora_pid=""
  if [ "$status" -ne 0 ]; then
    echo "$2 exited with status $status" >&2
    return 1
  fi
}

# expect_same_file EXPECTED FOUND WRITER: fails, saying so, unless FOUND is byte for byte
# EXPECTED, which WRITER wrote.
expect_same_file() {
  if ! cmp "$1" "$2"; then
    echo "FAIL: $2 differs from what $3 writes" >&2
    return 1
  fi
}

# expect_settings FILE LOADDIR SAVEDIR [OVERSIZE]: fails, showing both, unless FILE holds exactly
# what the wizard's close writes after one picture loaded from LOADDIR and saved to SAVEDIR with
# the default logo places: the six keys, in order, then the oversize choice (ask by default),
# with CRLF line ends.
expect_settings() {
  local settings=$1
  printf '%s\r\n' "[settings]" "loaddir=$2" "savedir=$3" \
    "transparency=30" "xfs=92" "yfs=141" "yms=590" "oversize=${4:-ask}" >"$work/expected.cfg"
  if ! cmp "$work/expected.cfg" "$settings"; then
    echo "FAIL: the settings file $settings differs; expected:" >&2
    cat -A "$work/expected.cfg" >&2
    echo "found:" >&2
    cat -A "$settings" >&2 || true
    return 1
  fi
}
