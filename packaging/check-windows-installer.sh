#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine in a fresh 64-bit prefix on a private
# virtual X desktop (its 64-bit build, velmora-<version>-setup-x64.exe, from the same script as
# the 32-bit velmora-<version>-setup.exe):
# - "setup.exe /S" installs into %LOCALAPPDATA%\Programs\Velmora the 64-bit programs, the stock
#   pictures, the readme, the licences and the uninstaller, with the Start-menu shortcut, the
#   "Open with" entries (no type's default changed) and the uninstall entry;
# - the shortcut, started as the Start menu starts it, runs velmora.exe in the install folder and
#   shows the wizard with no error box (the stock pictures were found); Exit writes the settings;
# - the uninstall entry's command, with /S, removes every file, folder and key the installer
#   made, and leaves the settings file.
# Usage: packaging/check-windows-installer.sh OUT_DIR   (make check-windows-installer)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
# shellcheck source=scripts/lib/wizard-session.sh
source "$root/scripts/lib/wizard-session.sh"
expect_arguments 1 1 OUT_DIR "$@"
# The 64-bit build of the installer: Wine runs no 32-bit program where the kernel cannot.
installer=$(find "$(realpath "$1")" -maxdepth 1 -name 'velmora-*-setup-x64.exe' -print -quit)
[ -n "$installer" ] || { echo "no velmora-*-setup-x64.exe in $1: run make windows-installer first" >&2; exit 1; }
skip_unless_installed wine wineserver winepath Xvfb openbox xdotool

end_velmora() {
  wineserver -k 2>/dev/null || true
}
open_work_folder
start_virtual_desktop 1280x1024 "$work"
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX=$work/prefix
mkdir -p "$WINEPREFIX"
wineserver -p
wine wineboot --init > /dev/null 2>&1

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
windows_variable() { wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }
# The files and folders of drive C: but Windows' own folder and the temporary ones, which Wine
# changes by itself.
drive_c_listing() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | LC_ALL=C sort)
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
registry_value() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }

drive_c_listing > "$work/before"
echo "--- $(basename "$installer") /S"
wine "$installer" /S

install_dir=$(winepath -u "$(windows_variable LOCALAPPDATA)\\Programs\\Velmora")
for file in velmora.exe velmora-cli.exe uninstall.exe README.txt VMR-data/empty_pic.bmp VMR-data/msfs2002_logo.bmp \
  VMR-data/ms_logo.bmp; do
  [ -f "$install_dir/$file" ] || fail "the installer did not install $file"
done
case $(x86_64-w64-mingw32-objdump -f "$install_dir/velmora.exe" 2>/dev/null) in
  *pei-x86-64*) echo "64-bit programs installed on 64-bit Windows" ;;
  *) fail "not the 64-bit velmora.exe on 64-bit Windows" ;;
esac
for value in DisplayName DisplayVersion Publisher DisplayIcon EstimatedSize UninstallString; do
  shown=$(registry_value "$uninstall_key" "$value")
  [ -n "$shown" ] || fail "the uninstall entry has no $value"
  echo "uninstall entry: $value = $shown"
done
for extension in .bmp .png .jpg .jpeg .webp; do
  [ -n "$(wine reg query "HKCU\\Software\\Classes\\$extension\\OpenWithProgids" /v Velmora.Picture 2>/dev/null)" ] ||
    fail "no Open with entry for $extension"
  default=$(wine reg query "HKCU\\Software\\Classes\\$extension" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *([^)]*) *REG_SZ *//p')
  if [ -n "$default" ] && [ "$default" != "(value not set)" ]; then
    fail "the installer took $extension's default program"
  fi
done

shortcut_windows="$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Velmora.lnk"
shortcut=$(winepath -u "$shortcut_windows")
if [ -f "$shortcut" ]; then
  # The link's target and working folder, as UTF-16 strings inside it.
  link_text=$(strings -e l "$shortcut"; strings "$shortcut")
  grep -qi 'Programs\\Velmora\\velmora.exe' <<<"$link_text" || fail "the shortcut does not name velmora.exe"
  echo "--- the Start-menu shortcut"
  wine start "$shortcut_windows" > "$work/velmora.log" 2>&1
  if wizard=$(wait_for_window 90 '^Velmora \(VMR\)$'); then
    if visible_window '^velmora$' > /dev/null; then
      fail "velmora.exe showed an error box (stock pictures not found?)"
    else
      echo "the shortcut started velmora.exe; the wizard shows, no error box"
    fi
    click "$wizard" 421 196 # Exit
    wait_for_window_gone 30 '^Velmora \(VMR\)$' || fail "Exit did not close the wizard"
  else
    fail "the shortcut did not bring up the wizard"
  fi
else
  fail "no Start-menu shortcut $shortcut_windows"
fi
settings=$(winepath -u "$(windows_variable APPDATA)\\Velmora\\KTLW-VMR.cfg")
[ -f "$settings" ] || fail "no settings file after Exit"

echo "--- the uninstall entry's command, with /S"
uninstall_command=$(registry_value "$uninstall_key" UninstallString)
echo "$uninstall_command /S"
wine "$(winepath -u "${uninstall_command//\"/}")" /S
# The uninstaller runs from a copy in the temporary folder, so it ends after its starter.
wait_until 60 "the uninstaller to remove $install_dir" test ! -e "$install_dir" || fail "the install folder is still there"
drive_c_listing > "$work/after"
unexpected=$(diff "$work/before" "$work/after" | grep '^[<>]' | grep -v -e '/Velmora$' -e '/Velmora/KTLW-VMR.cfg$' || true)
[ -z "$unexpected" ] || fail "the uninstaller left drive C: changed: $unexpected"
[ -f "$settings" ] || fail "the uninstaller removed the settings file"
for key in "$uninstall_key" 'HKCU\Software\Classes\Velmora.Picture' 'HKCU\Software\Classes\Applications\velmora.exe'; do
  wine reg query "$key" > /dev/null 2>&1 && fail "the uninstaller left $key"
done
for extension in .bmp .png .jpg .jpeg .webp; do
  wine reg query "HKCU\\Software\\Classes\\$extension\\OpenWithProgids" /v Velmora.Picture > /dev/null 2>&1 &&
    fail "the uninstaller left the Open with entry of $extension"
done

[ "$failures" -eq 0 ] || { echo "$failures checks of the installer failed" >&2; exit 1; }
echo "The installer installs, starts and uninstalls as it should; the settings file stays."
