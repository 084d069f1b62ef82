; The Windows installer: both windows and the three tools in Program Files, Start-menu
; entries for the windows and an uninstaller. scripts/package-windows passes the version, the
; folder the files are staged in and the installer's path.
; A 64-bit installer for 64-bit programs (and for Wine without its 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
!include "MUI2.nsh"

Name "Ardentry ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Ardentry"
InstallDirRegKey HKLM "Software\Ardentry" "InstallDir"

!define MUI_ICON "${STAGE}\Ardentry.ico"
!define MUI_UNICON "${STAGE}\Ardentry.ico"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ardentry"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Ardentry"
  SetOutPath "$INSTDIR"
  File "${STAGE}\Ardentry.exe"
  File "${STAGE}\PellaryCropper.exe"
  File "${STAGE}\wiltool.exe"
  File "${STAGE}\dbtool.exe"
  File "${STAGE}\spritecrop.exe"
  File "${STAGE}\qt.conf"
  File "${STAGE}\qtbase_zh_CN.qm"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Ardentry"
  CreateShortcut "$SMPROGRAMS\Ardentry\Ardentry.lnk" "$INSTDIR\Ardentry.exe"
  CreateShortcut "$SMPROGRAMS\Ardentry\PellaryCropper.lnk" "$INSTDIR\PellaryCropper.exe"
  CreateShortcut "$SMPROGRAMS\Ardentry\Uninstall.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "Software\Ardentry" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Ardentry"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Ardentry.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Ardentry\Ardentry.lnk"
  Delete "$SMPROGRAMS\Ardentry\PellaryCropper.lnk"
  Delete "$SMPROGRAMS\Ardentry\Uninstall.lnk"
  RMDir "$SMPROGRAMS\Ardentry"
  Delete "$INSTDIR\Ardentry.exe"
  Delete "$INSTDIR\PellaryCropper.exe"
  Delete "$INSTDIR\wiltool.exe"
  Delete "$INSTDIR\dbtool.exe"
  Delete "$INSTDIR\spritecrop.exe"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\qtbase_zh_CN.qm"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Ardentry"
SectionEnd
