; The setup program of Tonvale Converter for Windows: puts the programs into
; one folder under Program Files, runs "install.exe -i" as the product's
; setup always has, and registers an uninstaller that runs "install.exe -u"
; and then removes everything the setup and the programs left.
;
; makensis gets from the build (packaging/nsis/CMakeLists.txt):
;   VERSION       the product's version, four numbers
;   OUTFILE       the setup program to write
;   INSTALL_EXE   install.exe
;   KESTRA_CLI    kestra-cli.exe, once the build makes it for Windows
;
; "/S" installs and uninstalls silently. install.exe knows nothing of the
; setup's switches (its command line is "-i" or "-u", nothing else), so a
; silent setup tells it through TONVALE_INSTALL_UNATTENDED that nobody is at
; the screen: its message box goes to its error stream and the how-to window
; is not shown, and nothing waits for a click that never comes.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS Win10

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Tonvale Converter"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TonvaleConverter"
; Where install.exe keeps the list of file classes it hooked. Neither
; program creates it; the setup does, so that "-u" knows what to remove.
!define COMPANY_KEY "Software\Company"
!define LIST_KEY "${COMPANY_KEY}\TonvaleConversion\Settings"
; The converter's settings.
!define SETTINGS_KEY "Software\TonvaleConversion"
!define PRODUCT_CLASS "TonvaleConversion.File"
!define PRODUCT_CLASS_DESCRIPTION "TonvaleConversion file"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "The Tonvale Converter developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "2026 The Tonvale Converter developers"

!define MUI_ICON "${INSTALLER_ICON}"
!define MUI_UNICON "${INSTALLER_ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Tonvale Converter"
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "/oname=install.exe" "${INSTALL_EXE}"
  !ifdef KESTRA_CLI
    File "/oname=kestra-cli.exe" "${KESTRA_CLI}"
  !endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Tonvale Converter developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\install.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; The list key, empty: a value written and taken away again leaves the key.
  WriteRegStr HKLM "${LIST_KEY}" "TonvaleSetup" ""
  DeleteRegValue HKLM "${LIST_KEY}" "TonvaleSetup"

  ${If} ${Silent}
    System::Call 'kernel32::SetEnvironmentVariableW(w "TONVALE_INSTALL_UNATTENDED", w "1")'
  ${EndIf}
  ExecWait '"$INSTDIR\install.exe" -i' $0
  ${If} $0 != 0
    ; install.exe has said what failed (in its box, or on its error stream
    ; when silent); the setup's exit status says it too.
    DetailPrint "install.exe -i could not set the context menu entry (status $0)"
    SetErrorLevel 2
  ${EndIf}
SectionEnd

; Deletes the key when it holds neither sub-keys nor values: what
; install.exe leaves standing above the keys it removed, or what it created.
; A key that anything else put something into stays. (DeleteRegKey /ifempty
; would take a key's values with it.)
!macro RemoveKeyIfEmpty ROOT KEY
  !define /ReDef _ID ${__LINE__}
  ClearErrors
  EnumRegKey $R8 ${ROOT} "${KEY}" 0
  IfErrors keep_${_ID}      ; no such key
  StrCmp $R8 "" 0 keep_${_ID}
  ClearErrors
  ReadRegStr $R8 ${ROOT} "${KEY}" ""
  IfErrors 0 keep_${_ID}    ; a default value
  EnumRegValue $R8 ${ROOT} "${KEY}" 0
  StrCmp $R8 "" 0 keep_${_ID}
  DeleteRegKey ${ROOT} "${KEY}"
  keep_${_ID}:
!macroend

; What install.exe -u leaves of a class that carried the handler.
Function un.RemoveClassLeftovers  ; $R7: the class
  StrCmp $R7 "" done
  !insertmacro RemoveKeyIfEmpty HKCR "$R7\shell"
  !insertmacro RemoveKeyIfEmpty HKCR "$R7\ShellEx\ContextMenuHandlers"
  !insertmacro RemoveKeyIfEmpty HKCR "$R7\ShellEx"
  !insertmacro RemoveKeyIfEmpty HKCR "$R7"
done:
FunctionEnd

; An extension that install.exe gave the product's class gets none again.
Function un.ForgetProductClassOf  ; $R7: the extension
  ClearErrors
  ReadRegStr $R8 HKCR "$R7" ""
  IfErrors done
  StrCmp $R8 "${PRODUCT_CLASS}" 0 done
  DeleteRegValue HKCR "$R7" ""
  !insertmacro RemoveKeyIfEmpty HKCR "$R7"
done:
FunctionEnd

Section "Uninstall"
  SetRegView 64

  ; The hooked classes, before install.exe -u forgets them: onto the stack.
  StrCpy $R0 0
  classes:
    IntOp $R1 $R0 + 1
    ClearErrors
    ReadRegStr $R2 HKLM "${LIST_KEY}" "ContextMenu$R1"
    IfErrors classesRead
    Push $R2
    StrCpy $R0 $R1
    Goto classes
  classesRead:

  ExecWait '"$INSTDIR\install.exe" -u' $0
  ${If} $0 != 0
    DetailPrint "install.exe -u could not remove the context menu entry (status $0)"
    SetErrorLevel 2
  ${EndIf}

  leftovers:
    IntCmp $R0 0 leftoversRemoved
    Pop $R7
    Call un.RemoveClassLeftovers
    IntOp $R0 $R0 - 1
    Goto leftovers
  leftoversRemoved:

  ClearErrors
  ReadRegStr $R8 HKCR "${PRODUCT_CLASS}" ""
  ${If} $R8 == "${PRODUCT_CLASS_DESCRIPTION}"
    DeleteRegValue HKCR "${PRODUCT_CLASS}" ""
  ${EndIf}
  StrCpy $R7 "${PRODUCT_CLASS}"
  Call un.RemoveClassLeftovers
  !macro ForgetExtension EXTENSION
    StrCpy $R7 "${EXTENSION}"
    Call un.ForgetProductClassOf
  !macroend
  ; Every extension of the table of convertible types
  ; (filetypes/convertible_types.cpp), which install.exe -i hooks.
  !insertmacro ForgetExtension ".mp3"
  !insertmacro ForgetExtension ".mp2"
  !insertmacro ForgetExtension ".mp1"
  !insertmacro ForgetExtension ".mpg"
  !insertmacro ForgetExtension ".wav"
  !insertmacro ForgetExtension ".flac"
  !insertmacro ForgetExtension ".aiff"
  !insertmacro ForgetExtension ".aif"
  !insertmacro ForgetExtension ".aifc"
  !insertmacro ForgetExtension ".caf"
  !insertmacro ForgetExtension ".w64"
  !insertmacro ForgetExtension ".rf64"
  !insertmacro ForgetExtension ".ogg"
  !insertmacro ForgetExtension ".oga"
  !insertmacro ForgetExtension ".opus"

  DeleteRegKey HKLM "${COMPANY_KEY}\TonvaleConversion"
  !insertmacro RemoveKeyIfEmpty HKLM "${COMPANY_KEY}"
  DeleteRegKey HKLM "${SETTINGS_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The files last, so that a folder that is gone means the rest is done.
  Delete "$INSTDIR\install.exe"
  Delete "$INSTDIR\kestra-cli.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
