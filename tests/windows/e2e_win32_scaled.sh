#!/usr/bin/env bash
# velmora.exe under Wine at 96, 120, 144 and 192 DPI (the registry's LogPixels), on a private
# virtual X desktop: at each DPI the wizard sits at the desktop's corner by the placement rule,
# and each wizard page and the "?" box are shot into SHOTS_DIR when it is given
# (tests/e2e/scaled_session.sh); VELMORA_DPIS names other DPIs. Run by
# scripts/run-windows-tests.sh in its prefix, whose DPI it sets back to 96 at the end.
#   tests/windows/e2e_win32_scaled.sh BUILD_DIR [LINUX_VELMORA_CLI] [SHOTS_DIR]
# Exits 77 (skipped) when Wine, Xvfb, openbox or xdotool is missing.
set -euo pipefail
build_dir=$(realpath "${1:?usage: e2e_win32_scaled.sh BUILD_DIR [LINUX_VELMORA_CLI] [SHOTS_DIR]}")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
# shellcheck source=scripts/lib/wizard-session.sh
source "$root/scripts/lib/wizard-session.sh"
# shellcheck source=tests/e2e/window_checks.sh
source "$root/tests/e2e/window_checks.sh"
# shellcheck source=tests/e2e/scaled_session.sh
source "$root/tests/e2e/scaled_session.sh"
shots=${3:+$(mkdir -p "$3" && cd "$3" && pwd -P)}
skip_unless_installed wine wineserver winepath Xvfb openbox xdotool xwd convert

set_dpi() {
  wineserver -k 2>/dev/null || true
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w 2>/dev/null || true
}
end_velmora() {
  wineserver -k 2>/dev/null || true
  if [ -n "$velmora_pid" ]; then wait "$velmora_pid" 2>/dev/null || true; fi
}
finish() {
  local status=$?
  set_dpi 96
  finish_session
  exit "$status"
}
open_work_folder
trap finish EXIT
# A Wine server started without a display would keep its desktop process without one too.
wineserver -k 2>/dev/null || true
start_virtual_desktop 2560x2048 "$work"

export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${WINEPREFIX:-$work/prefix}
mkdir -p "$WINEPREFIX"
wine wineboot --init >/dev/null 2>&1
# Debian's Wine does not look into fonts-wine's folder by itself.
ln -sf /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")

picture="Z:${root//\//\\}\\tests\\data\\bmpsuite\\g\\rgb24.bmp"
failures=0
for dpi in ${VELMORA_DPIS:-96 120 144 192}; do
  set_dpi "$dpi"
  rm -rf "$appdata/Velmora"
  scale_percent=$((dpi * 100 / 96))
  # The program places its window by its own frame (3 pixels wide at 96 DPI, scaled with the
  # DPI), where openbox draws a 1-pixel one: the X outer frame ends that much short of the place.
  corner_tolerance=$(scaled 3)
  start_velmora wine "$build_dir/src/win32/velmora.exe"
  wizard=$(wait_for_window 60 '^Velmora \(VMR\)$')
  scaled_session "$wizard" "win32-$dpi" "$picture" || failures=$((failures + 1))
  end_velmora
  velmora_pid=""
done
[ "$failures" -eq 0 ] || exit 1
echo "scaled screens under Wine: the wizard at the desktop's corner at every DPI"
