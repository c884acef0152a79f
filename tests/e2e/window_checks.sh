# shellcheck shell=bash
# How velmora's windows sit on the desktop and behave towards the window manager (openbox),
# checked from outside with xdotool, xwininfo and xprop. Sourced by tests/e2e/run_e2e.sh after
# scripts/lib/virtual-desktop.sh; each check polls for the window manager's state and prints
# "FAIL: ..." and returns 1 when it is not reached.

# client_geometry WINDOW: "X Y WIDTH HEIGHT" of the client area.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                           /^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print x, y, w, h}'
}

# outer_geometry WINDOW: "X Y WIDTH HEIGHT" of the window with its frame.
outer_geometry() {
  local x y w h left right top bottom
  read -r x y w h < <(client_geometry "$1")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -e 's/.*= //' -e 's/,//g' | grep -E '^[0-9]' || echo 0 0 0 0)
  echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

screen_size() {
  xwininfo -root | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w, h}'
}

is_viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
is_unmapped() { xwininfo -id "$1" | grep -q 'Map State: IsUnMapped'; }
both_unmapped() { is_unmapped "$1" && is_unmapped "$2"; }
both_viewable() { is_viewable "$1" && is_viewable "$2"; }

# fills_screen_maximized WINDOW: maximized both ways, its outer frame covering the screen.
fills_screen_maximized() {
  local state width height
  state=$(xprop -id "$1" _NET_WM_STATE)
  [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] || return 1
  read -r width height < <(screen_size)
  [ "$(outer_geometry "$1")" = "0 0 $width $height" ]
}

# at_desktop_corner WINDOW: the outer right edge on the desktop's right edge, the outer bottom
# edge 32 pixels above the desktop's bottom edge.
at_desktop_corner() {
  local x y w h width height
  read -r x y w h < <(outer_geometry "$1")
  read -r width height < <(screen_size)
  [ $((x + w)) -eq "$width" ] && [ $((y + h)) -eq $((height - 32)) ]
}

# centred_over INNER X Y W H: INNER's outer frame centred (halves truncated) in that rectangle.
centred_over() {
  local x y w h
  read -r x y w h < <(outer_geometry "$1")
  [ "$x" -eq $((($4 - w) / 2 + $2)) ] && [ "$y" -eq $((($5 - h) / 2 + $3)) ]
}

centred_on_screen() {
  local width height
  read -r width height < <(screen_size)
  centred_over "$1" 0 0 "$width" "$height"
}

# inside_screen WINDOW: the whole outer frame on the screen.
inside_screen() {
  local x y w h width height
  read -r x y w h < <(outer_geometry "$1")
  read -r width height < <(screen_size)
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$width" ] && [ $((y + h)) -le "$height" ]
}

active_window_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

transient_for() {
  xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'
}

# expect WHAT COMMAND...: polls COMMAND for up to 10 s; a failure is reported under WHAT.
expect() {
  local what=$1
  shift
  if ! wait_until 10 "$what" "$@" 2>/dev/null; then
    echo "FAIL: $what" >&2
    return 1
  fi
}

# check_modal_wizard MAIN WIZARD: the wizard belongs to the main window and stays with it.
check_modal_wizard() {
  local main=$1 wizard=$2 failures=0
  if [ "$(transient_for "$wizard")" != "$(printf '0x%x' "$main")" ]; then
    echo "FAIL: the wizard is not transient for the main window ($(xprop -id "$wizard" WM_TRANSIENT_FOR))" >&2
    failures=$((failures + 1))
  fi
  expect "the wizard's outer frame at the desktop's corner, 32 px above its bottom ($(outer_geometry "$wizard"))" \
    at_desktop_corner "$wizard" || failures=$((failures + 1))
  expect "the main window maximized over the whole screen" fills_screen_maximized "$main" || failures=$((failures + 1))
  # No title bar and no buttons: nothing to close, move, size, minimize or maximize it by.
  local decorations
  decorations=$(xprop -id "$main" _MOTIF_WM_HINTS | sed -n 's/.*= *\([^,]*\), *\([^,]*\), *\([^,]*\).*/\1 \3/p')
  if [ "$decorations" != "0x2 0x0" ] && [ "$decorations" != "0x3 0x0" ]; then
    echo "FAIL: the main window asks for decorations under the wizard ($(xprop -id "$main" _MOTIF_WM_HINTS))" >&2
    failures=$((failures + 1))
  fi

  xdotool windowminimize "$main"
  expect "minimizing the main window to take the wizard along" both_unmapped "$main" "$wizard" ||
    failures=$((failures + 1))
  xdotool windowactivate "$main" 2>/dev/null || true
  expect "restoring the main window to bring the wizard back" both_viewable "$main" "$wizard" ||
    failures=$((failures + 1))
  expect "the restored main window maximized" fills_screen_maximized "$main" || failures=$((failures + 1))
  expect "the restored wizard active" active_window_is "$wizard" || failures=$((failures + 1))

  click "$main" 20 20
  # Give the click time to take effect before looking whether the wizard kept the focus.
  sleep 0.5
  if ! active_window_is "$wizard"; then
    echo "FAIL: a click on the main window took the focus from the wizard" >&2
    failures=$((failures + 1))
  fi

  # A window manager that sizes or moves it anyway: it goes back to maximized and stays open.
  xdotool windowsize "$main" 600 400
  xdotool windowmove "$main" 40 30
  expect "the main window back to maximized after a resize and a move" fills_screen_maximized "$main" ||
    failures=$((failures + 1))
  return $((failures > 0))
}

# check_information_box MAIN WIZARD: "?" opens the box over the wizard, centred exactly on the
# main window's outer frame; "OK" closes it.
check_information_box() {
  local main=$1 wizard=$2 box failures=0 mx my mw mh
  click "$wizard" 268 196 # ?
  box=$(wait_for_window 30 '^VMR Informations:$')
  if [ "$(transient_for "$box")" != "$(printf '0x%x' "$wizard")" ]; then
    echo "FAIL: the information box is not transient for the wizard" >&2
    failures=$((failures + 1))
  fi
  read -r mx my mw mh < <(outer_geometry "$main")
  expect "the information box centred on the main window ($(outer_geometry "$box") over $mx $my $mw $mh)" \
    centred_over "$box" "$mx" "$my" "$mw" "$mh" || failures=$((failures + 1))
  click "$box" 325 188 # OK
  wait_for_window_gone 30 '^VMR Informations:$'
  return $((failures > 0))
}

# check_centred_box TITLE_REGEX: the box is up, its outer frame centred on the screen and whole.
check_centred_box() {
  local box failures=0
  box=$(wait_for_window 30 "$1")
  if ! expect "the box /$1/ centred on the screen (first seen at $(outer_geometry "$box"))" centred_on_screen "$box"; then
    echo "  and still at $(outer_geometry "$box") ($(xprop -id "$box" _NET_FRAME_EXTENTS)) on a screen of $(screen_size)" >&2
    failures=$((failures + 1))
  fi
  expect "the box /$1/ whole on the screen" inside_screen "$box" || failures=$((failures + 1))
  return $((failures > 0))
}
