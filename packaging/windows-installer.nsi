; The Windows installer, velmora-<version>-setup.exe (makensis, from packaging/build-windows-installer.sh).
; It installs for the current user only, without administrator rights, into
; %LOCALAPPDATA%\Programs\Velmora: the 64-bit programs on 64-bit Windows, the 32-bit ones
; elsewhere, the stock pictures beside them, a Start-menu shortcut that starts velmora.exe in that
; folder, "Open with" entries for the pictures it reads (never a type's default program) and an
; uninstaller listed in "Apps & features". The uninstaller removes exactly what was installed;
; the user's settings (%APPDATA%\Velmora) and saved splash screens stay.
; /S installs or uninstalls silently.
; Defined on the command line: VERSION (1.1), FILE_VERSION (1.1.0.0), X64_DIR and X86_DIR (the
; programs of the 64-bit and the 32-bit build), DATA_DIR (VMR-data), ICON (velmora.ico),
; LICENCES_DIR, README, OUT_FILE.

Unicode true
; The installer itself is a 32-bit program, so that it runs on 32-bit Windows too; TARGET_AMD64
; makes the same installer as a 64-bit program (for 64-bit Windows only), which Wine can run on
; machines whose kernel runs no 32-bit programs.
!ifdef TARGET_AMD64
  Target amd64-unicode
!endif
SetCompressor /SOLID lzma
; No file times inside the installer: two builds of one commit give the same bytes.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Velmora"
!define PUBLISHER "Kestelwyn"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
!define PROGID "Velmora.Picture"
!define APPLICATION_KEY "Software\Classes\Applications\velmora.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\Velmora"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "Velmora (VMR)"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "Velmora ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\velmora.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The picture types velmora reads, offered under "Open with".
!macro ForEachPictureType MACRO
  !insertmacro ${MACRO} ".bmp"
  !insertmacro ${MACRO} ".png"
  !insertmacro ${MACRO} ".jpg"
  !insertmacro ${MACRO} ".jpeg"
  !insertmacro ${MACRO} ".webp"
!macroend

!macro OfferToOpen EXTENSION
  WriteRegStr HKCU "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "${APPLICATION_KEY}\SupportedTypes" "${EXTENSION}" ""
!macroend

!macro StopOfferingToOpen EXTENSION
  DeleteRegValue HKCU "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "Software\Classes\${EXTENSION}\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\${EXTENSION}"
!macroend

Function .onInit
  SetShellVarContext current
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Velmora"
  SetOutPath "$INSTDIR"
  ${If} ${RunningX64}
    File "${X64_DIR}\velmora.exe"
    File "${X64_DIR}\velmora-cli.exe"
  ${Else}
    File "${X86_DIR}\velmora.exe"
    File "${X86_DIR}\velmora-cli.exe"
  ${EndIf}
  File "/oname=README.txt" "${README}"
  SetOutPath "$INSTDIR\VMR-data"
  File "${DATA_DIR}\empty_pic.bmp"
  File "${DATA_DIR}\msfs2002_logo.bmp"
  File "${DATA_DIR}\ms_logo.bmp"
  SetOutPath "$INSTDIR\LICENSES"
  File "${LICENCES_DIR}\*.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut's working folder is the output folder at the time it is made.
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\Velmora.lnk" "$INSTDIR\velmora.exe" "" "$INSTDIR\velmora.exe" 0

  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Picture"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\velmora.exe,0"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\velmora.exe" "%1"'
  WriteRegStr HKCU "${APPLICATION_KEY}" "FriendlyAppName" "Velmora"
  WriteRegStr HKCU "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\velmora.exe" "%1"'
  !insertmacro ForEachPictureType OfferToOpen

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Velmora"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velmora.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  SetShellVarContext current
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

; Only what the installer put there: a splash screen the user saved into the folder keeps it.
Section "Uninstall"
  Delete "$SMPROGRAMS\Velmora.lnk"
  Delete "$INSTDIR\velmora.exe"
  Delete "$INSTDIR\velmora-cli.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\VMR-data\empty_pic.bmp"
  Delete "$INSTDIR\VMR-data\msfs2002_logo.bmp"
  Delete "$INSTDIR\VMR-data\ms_logo.bmp"
  RMDir "$INSTDIR\VMR-data"
  Delete "$INSTDIR\LICENSES\*.txt"
  RMDir "$INSTDIR\LICENSES"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The installer may have made %LOCALAPPDATA%\Programs for it; another program may use it too.
  RMDir "$LOCALAPPDATA\Programs"

  !insertmacro ForEachPictureType StopOfferingToOpen
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegKey HKCU "${APPLICATION_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
