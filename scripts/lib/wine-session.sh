# shellcheck shell=bash
# velmora.exe sessions under Wine on a private virtual X desktop, on top of
# scripts/lib/wizard-session.sh (source that first): Windows paths, ending the program with its
# Wine server, and a Wine prefix ready for the program.

# Ends velmora.exe if it still runs, and every other program of this prefix with it.
end_velmora() {
  wineserver -k 2>/dev/null || true
  if [ -n "$velmora_pid" ]; then wait "$velmora_pid" 2>/dev/null || true; fi
}

# windows_path PATH: the Windows path of a Linux file; Wine's drive Z: is the Linux root.
windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

# start_wine_prefix: a fresh Wine prefix in the work folder, unless VELMORA_WINE_PREFIX names one
# to reuse (its Velmora settings are removed first), with its server running and the layouts'
# fonts in place. Leaves the program's settings file in wine_settings.
# shellcheck disable=SC2034 # wine_settings is the sourcing script's
start_wine_prefix() {
  export WINEDEBUG=-all WINEARCH=win64
  # Wine's first start would offer to install Mono and Gecko; the program needs neither.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX=${VELMORA_WINE_PREFIX:-$work/prefix}
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wine wineboot --init >/dev/null 2>&1
  # Debian's Wine does not look into fonts-wine's folder by itself; the layouts' "MS Sans Serif"
  # and the boxes' Tahoma are found once the prefix's font folder holds them.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" appdata
  if [ -d /usr/share/wine/fonts ]; then
    ln -sf /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$fonts/" 2>/dev/null || true
  fi
  appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")
  wine_settings="$appdata/Velmora/KTLW-VMR.cfg"
  rm -f "$wine_settings"
}
