# shellcheck shell=bash
# The way from a 16:9 photo to the splash screen, as a user takes it in the real wizard, on
# either front end: one run each with "Fill and crop", "Fit inside" and "Ask to stretch" answered
# Yes, then a run given the picture as its first argument that goes Test, Back, Next, Test, Back,
# Back, Next, Next, Next before saving. Every saved file must be byte for byte what the command
# line makes at the settings shown, and the runs share one settings file, in which X must stay
# at 92 from run to run. Sourced by the front ends' scripts, which define first:
#   start_program [PICTURE]  starts the program (with PICTURE as its first argument)
#   dialog_path PATH         the path as the program's dialogs take it
#   compose ARGUMENT...      the command line's compose
#   settings_file            prints where the program keeps its settings
#   program_name             the name messages give the program

# photo_run OVERSIZE STEPS OUTPUT [PICTURE_ARGUMENT]: one run of the program. With a picture
# argument the picture is loaded as the wizard shows, else through the open dialog.
photo_run() {
  local oversize=$1 steps=$2 output=$3 argument=${4:-} wizard
  if [ -n "$argument" ]; then start_program "$argument"; else start_program; fi
  wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')
  choose_oversize "$wizard" "$oversize"
  if [ -z "$argument" ]; then
    click "$wizard" 96 148 # Load picture
    type_into_dialog "$(wait_for_window 30 '^Load Picture:$')" "$(dialog_path "$photo")"
    wait_for_window_gone 30 '^Load Picture:$'
    if [ "$oversize" = ask ]; then answer_yes; fi
  fi
  next_page "$wizard" 2
  walk_pages "$wizard" "$steps"
  save_splash_screen "$wizard" "$(dialog_path "$output")"
  confirm_message_box
  exit_wizard "$wizard" "$(program_name)"
}

# expect_x_stays: fails unless the settings keep X where a first run puts it.
expect_x_stays() {
  if ! tr -d '\r' <"$(settings_file)" | grep -qx 'xfs=92'; then
    echo "FAIL: X moved; the settings hold:" >&2
    cat -A "$(settings_file)" >&2
    return 1
  fi
}

# run_photo_sessions SMALL_PICTURE: the four runs and their checks, the last one given
# SMALL_PICTURE (up to 800 x 600) as its first argument; returns the number of failures.
run_photo_sessions() {
  local small_picture=$1 failures=0 fit
  # shellcheck disable=SC2154 # work is scripts/lib/wizard-session.sh's
  photo="$work/photo-16x9.jpg"
  # A 16:9 photo of its own: a colour ramp with round shapes, whose squashing would show.
  convert -size 1920x1080 gradient:'#2060c0-#f0c040' \
    -fill '#c02020' -draw 'circle 960,540 960,240' -fill '#20a040' -draw 'circle 300,300 300,150' \
    -quality 92 "$photo"

  for fit in fill fit; do
    photo_run "$fit" N "$work/out/$fit.bmp"
    compose "$photo" "$work/expected-$fit.bmp" --fit "$fit"
    expect_same_file "$work/expected-$fit.bmp" "$work/out/$fit.bmp" "compose --fit $fit" || failures=$((failures + 1))
    expect_x_stays || failures=$((failures + 1))
  done

  photo_run ask N "$work/out/asked.bmp"
  compose "$photo" "$work/expected-stretch.bmp" --stretch
  expect_same_file "$work/expected-stretch.bmp" "$work/out/asked.bmp" "compose --stretch" || failures=$((failures + 1))

  # The picture as the first argument, at its own size: centred, whatever the choice.
  photo_run fill TBNTBBNNN "$work/out/back-and-next.bmp" "$(dialog_path "$small_picture")"
  compose "$small_picture" "$work/expected-default.bmp"
  expect_same_file "$work/expected-default.bmp" "$work/out/back-and-next.bmp" "compose" ||
    failures=$((failures + 1))
  expect_x_stays || failures=$((failures + 1))
  return "$failures"
}
