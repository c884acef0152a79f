# shellcheck shell=bash
# One session of velmora at a screen scale, for tests/e2e/run_e2e_scaled.sh (Qt) and
# tests/windows/e2e_win32_scaled.sh (velmora.exe under Wine). Sourced after
# scripts/lib/wizard-session.sh and tests/e2e/window_checks.sh; the caller has started the
# program and defines scale_percent (125 for 125 %). Every click goes to the layout's place scaled
# by the factor, as the windows are. Checks the wizard's outer frame at the desktop's corner by
# the placement rule at that factor: its right edge on the desktop's right edge and its bottom
# edge 32 layout pixels, 32 x factor screen pixels, above the desktop's bottom edge, each within
# corner_tolerance screen pixels (1 unless the caller says otherwise: the rounding of a place in
# layout pixels to the screen). When shots names a
# folder, each wizard page and the "?" box go there as PNG files: NAME-PAGE.png.

# scaled N: the screen pixels of N layout pixels, rounded half up.
scaled() { echo $((($1 * scale_percent + 50) / 100)); }

click_scaled() { click "$1" "$(scaled "$2")" "$(scaled "$3")"; }

# at_scaled_desktop_corner WINDOW: the placement rule at the factor, within one screen pixel.
at_scaled_desktop_corner() {
  local x y w h width height right bottom
  read -r x y w h < <(outer_geometry "$1")
  read -r width height < <(screen_size)
  right=$((x + w - width))
  bottom=$((y + h - (height - $(scaled 32))))
  [ "${right#-}" -le "${corner_tolerance:-1}" ] && [ "${bottom#-}" -le "${corner_tolerance:-1}" ]
}

# shoot_window WINDOW NAME: the window with its frame, once two screenshots in a row agree.
shoot_window() {
  [ -n "${shots:-}" ] || return 0
  local x y w h deadline=$((SECONDS + 20))
  capture_screen "$work/previous.png"
  while :; do
    capture_screen "$work/latest.png"
    cmp -s "$work/previous.png" "$work/latest.png" && break
    ((SECONDS < deadline)) || break
    mv "$work/latest.png" "$work/previous.png"
  done
  read -r x y w h < <(outer_geometry "$1")
  convert "$work/latest.png" -crop "${w}x${h}+${x}+${y}" +repage -strip "$shots/$2.png"
}

# scaled_session WIZARD NAME PICTURE_PATH: checks the placement, shoots the pages and the box.
scaled_session() {
  local wizard=$1 name=$2 box failures=0
  expect "the wizard at the desktop's corner at $scale_percent % ($(outer_geometry "$wizard"))" \
    at_scaled_desktop_corner "$wizard" || failures=$((failures + 1))
  # The pointer rests on the gradient, where it lights up no button.
  xdotool mousemove 2 2
  shoot_window "$wizard" "$name-page0"
  click_scaled "$wizard" 268 196 # ?
  box=$(wait_for_window 30 '^VMR Informations:$')
  xdotool mousemove 2 2
  shoot_window "$box" "$name-about"
  click_scaled "$box" 325 188 # OK
  wait_for_window_gone 30 '^VMR Informations:$'
  click_scaled "$wizard" 96 148 # Load picture
  type_into_dialog "$(wait_for_window 30 '^Load Picture:$')" "$3"
  wait_for_window_gone 30 '^Load Picture:$'
  local page
  for page in 1 2 3; do
    click_scaled "$wizard" 333 196 # Next >
    xdotool mousemove 2 2
    shoot_window "$wizard" "$name-page$page"
  done
  return $((failures > 0))
}
