# shellcheck shell=bash
# A private virtual X desktop for driving velmora without a screen: Xvfb on a free display,
# openbox on it (maximizing and window frames come from a window manager), and helpers that
# wait for windows by polling. Sourced by scripts/lib/wizard-session.sh, for scripts that run
# under `set -euo pipefail`.

# first_missing_tool PROGRAM...: prints the first program that is not installed; false when all are.
first_missing_tool() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool"
      return 0
    fi
  done
  return 1
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second until it succeeds.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    if ((SECONDS >= deadline)); then
      echo "timed out after ${seconds} s waiting for $what" >&2
      return 1
    fi
    sleep 0.1
  done
}

# visible_window TITLE_REGEX: prints the id of a mapped window whose whole title matches.
visible_window() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .
}

# wait_for_window SECONDS TITLE_REGEX: prints the window's id once it is mapped.
wait_for_window() {
  wait_until "$1" "a window titled /$2/" visible_window "$2"
  visible_window "$2"
}

# no_visible_window TITLE_REGEX: true while no mapped window's title matches.
no_visible_window() {
  ! visible_window "$1" >/dev/null
}

# wait_for_window_gone SECONDS TITLE_REGEX
wait_for_window_gone() {
  wait_until "$1" "the window titled /$2/ to close" no_visible_window "$2"
}

# process_ended PID: true once the child process has exited (a zombie until it is waited for).
process_ended() {
  [ ! -e "/proc/$1" ] || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

# start_virtual_desktop WIDTHxHEIGHT FOLDER: starts Xvfb and openbox, logging into FOLDER, and
# exports DISPLAY. Their process ids are left in desktop_pids for stop_virtual_desktop.
desktop_pids=()
start_virtual_desktop() {
  local screen=$1 folder=$2
  # -displayfd: Xvfb takes the first free display itself and writes its number once it
  # accepts connections, so parallel runs never race for one.
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  desktop_pids+=($!)
  local xvfb_pid=$! deadline=$((SECONDS + 30))
  until [ -s "$folder/display" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || ((SECONDS >= deadline)); then
      echo "Xvfb did not start:" >&2
      cat "$folder/xvfb.log" >&2
      return 1
    fi
    sleep 0.1
  done
  DISPLAY=":$(head -n 1 "$folder/display")"
  export DISPLAY

  openbox --sm-disable >"$folder/openbox.log" 2>&1 &
  desktop_pids+=($!)
  # The desktop count is published by the window manager once it manages the screen.
  wait_until 30 "openbox to manage the screen" xdotool get_num_desktops
}

stop_virtual_desktop() {
  local i pid
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do
    pid=${desktop_pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  desktop_pids=()
}

# click WINDOW X Y: one left click at client coordinates of the window.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# type_into_dialog WINDOW TEXT: gives the dialog the keyboard, types TEXT into its focused field
# (a file dialog's name field) and presses Return.
type_into_dialog() {
  timeout 10 xdotool windowactivate --sync "$1"
  xdotool type --delay 20 "$2"
  xdotool key Return
}

# capture_screen OUT.png: the whole screen as the user sees it. Under Xvfb, a window drawn over
# another window of the same program shows its frame but a black inside in the screen's image,
# while reading the window itself gives its pixels; so each managed window is laid over the
# screen's image, from the bottom of the stacking order to the top.
capture_screen() {
  local out=$1 folder window x y
  folder=$(mktemp -d)
  xwd -root -silent >"$folder/screen.xwd"
  convert "xwd:$folder/screen.xwd" "$folder/screen.png"
  for window in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -e 's/^[^#]*#//' -e 's/,/ /g'); do
    xwininfo -id "$window" | grep -q 'Map State: IsViewable' || continue
    read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    xwd -id "$window" -silent >"$folder/window.xwd"
    convert "$folder/screen.png" "xwd:$folder/window.xwd" -geometry "+$x+$y" -composite "$folder/screen.png"
  done
  # No time stamps: the same screen gives the same file.
  convert "$folder/screen.png" -strip -define png:exclude-chunks=date,time "$out"
  rm -rf "$folder"
}
