; zodazi setup program. On 32-bit Windows it installs the 32-bit driver; on
; 64-bit Windows both builds, each where that architecture's compression
; manager looks: the 64-bit DLL in the real System32 (the installer itself is
; a 32-bit program, so file-system redirection is switched off for the copy),
; the 32-bit DLL in SysWOW64, and the driver values in both registry views.
; The registration step (zodazi-register32.exe) copies the DLLs and writes
; those values, after it has recorded the decoders they replace, all or
; nothing; its report is shown on a page before the install, in the details
; and in install.log in the install folder. Every step that fails undoes
; those before it and the setup exits non-zero (2), the machine as it was:
; 0 only for a complete install. Into a folder that holds files of the
; user's (/D=), it writes none of theirs over, and its uninstaller deletes
; only what this setup put there (the entry's InstalledFiles). uninstall.exe, a program of ours rather than an NSIS uninstaller,
; gives them back and removes the rest; an NSIS uninstaller starts a copy of
; itself and returns at once, and a script's next command would race it.
; /S runs the setup silently.
;
; makensis -DVERSION=x.y.z -DRELEASE=<release folder> -DOUTFILE=<setup.exe>
;          -DUNINSTALLER=<uninstall.exe> -DCOPYRIGHT=<copyright line> zodazi.nsi
; The release folder holds zodazi32.dll, zodazi64.dll, zodazi-register32.exe,
; INSTALL.txt and LICENSE.txt.

Unicode true
!include LogicLib.nsh
!include x64.nsh
!include WordFunc.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include StrFunc.nsh
${StrLoc}

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\zodazi"
!define PUBLISHER "The zodazi developers"
!define REGISTER "$PLUGINSDIR\zodazi-register32.exe"

Name "zodazi ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
; On 32-bit Windows this is the one Program Files folder.
InstallDir "$PROGRAMFILES64\zodazi"
SetCompressor /SOLID lzma
LicenseData "${RELEASE}\LICENSE.txt"
ShowInstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "zodazi"
VIAddVersionKey "FileDescription" "zodazi ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

; The registry views zodazi-register writes: "64 32" or "32".
Var Views
; What it says an install replaces.
Var Replaced
; The files of the install folder that an earlier install put there, which
; are zodazi's to write over; those this one put there; those it made new,
; which a failed install deletes again.
Var Previous
Var Placed
Var Made
; "1" when this setup made the install folder.
Var MadeFolder

Page license
Page directory
Page custom ReplacedPage
Page instfiles

; The installed-programs entry lives in the native view.
!macro NativeRegistryView
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
!macroend

Function .onInit
  !insertmacro NativeRegistryView
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} "$0" "${VERSION}" $1
    ${If} $1 == 1
      MessageBox MB_OK|MB_ICONSTOP "zodazi $0 is installed, which is newer than the ${VERSION} this program installs. Nothing was changed. To go back to ${VERSION}, uninstall zodazi $0 first." /SD IDOK
      Abort
    ${EndIf}
  ${EndIf}
  ${If} ${RunningX64}
    StrCpy $Views "64 32"
  ${Else}
    StrCpy $Views "32"
  ${EndIf}
  InitPluginsDir
  SetOutPath "$PLUGINSDIR"
  File "${RELEASE}\zodazi-register32.exe"
  nsExec::ExecToStack '"${REGISTER}" show $Views'
  Pop $0
  Pop $Replaced
FunctionEnd

Function ReplacedPage
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 100% "$Replaced$\r$\nClick Install to install zodazi ${VERSION}."
  Pop $0
  nsDialogs::Show
FunctionEnd

; Whether NAME is in LIST, names between spaces: $0 is "" when it is not.
!macro IfListed LIST NAME
  ${StrLoc} $0 " ${LIST} " " ${NAME} " ">"
!macroend

; Puts SOURCE into the install folder as NAME, unless a file of the user's
; has that name there.
!macro PlaceFile SOURCE NAME
  !insertmacro IfListed "$Previous" "${NAME}"
  ${If} ${FileExists} "$INSTDIR\${NAME}"
  ${AndIf} $0 == ""
    DetailPrint "Left $INSTDIR\${NAME} as it is: it is not zodazi's"
  ${Else}
    ${IfNot} ${FileExists} "$INSTDIR\${NAME}"
      StrCpy $Made "$Made ${NAME}"
    ${EndIf}
    ClearErrors
    File "/oname=${NAME}" "${SOURCE}"
    ${If} ${Errors}
      Call Fail
    ${EndIf}
    StrCpy $Placed "$Placed ${NAME}"
  ${EndIf}
!macroend

!macro DeleteIfMade NAME
  !insertmacro IfListed "$Made" "${NAME}"
  ${If} $0 != ""
    Delete "$INSTDIR\${NAME}"
  ${EndIf}
!macroend

; Undoes the install folder's files this setup made and stops: the
; registration step has undone its own work, or did none.
Function Fail
  !insertmacro DeleteIfMade "INSTALL.txt"
  !insertmacro DeleteIfMade "LICENSE.txt"
  !insertmacro DeleteIfMade "uninstall.exe"
  !insertmacro DeleteIfMade "install.log"
  SetOutPath "$TEMP"
  ${If} $MadeFolder == 1
    RMDir "$INSTDIR"
  ${EndIf}
  MessageBox MB_OK|MB_ICONSTOP "zodazi is NOT installed (the lines above say why); everything is as it was. Run the setup program as administrator, with the programs that play video closed." /SD IDOK
  Abort
FunctionEnd

Section "zodazi"
  ; An earlier install's files are zodazi's to write over; an entry of a
  ; release that listed none put all of them there.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $Previous HKLM "${UNINSTALL_KEY}" "InstalledFiles"
  ${If} $0 != "$INSTDIR"
    StrCpy $Previous ""
  ${ElseIf} $Previous == ""
    StrCpy $Previous "INSTALL.txt LICENSE.txt uninstall.exe install.log"
  ${EndIf}
  !insertmacro IfListed "$Previous" "uninstall.exe"
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
  ${AndIf} $0 == ""
    MessageBox MB_OK|MB_ICONSTOP "$INSTDIR holds an uninstall.exe that is not zodazi's: choose another folder. Nothing was changed." /SD IDOK
    Abort
  ${EndIf}

  ; The install folder's files first: they change nothing any program uses.
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    StrCpy $MadeFolder 1
  ${EndIf}
  CreateDirectory "$INSTDIR"
  SetOutPath "$INSTDIR"
  !insertmacro PlaceFile "${RELEASE}\INSTALL.txt" "INSTALL.txt"
  !insertmacro PlaceFile "${RELEASE}\LICENSE.txt" "LICENSE.txt"
  !insertmacro PlaceFile "${UNINSTALLER}" "uninstall.exe"

  ; The step copies the DLLs from beside it, then registers them; when it
  ; fails it has undone its own work.
  SetOutPath "$PLUGINSDIR"
  File "${RELEASE}\zodazi32.dll"
  File "${RELEASE}\zodazi64.dll"
  nsExec::ExecToLog '"${REGISTER}" install $Views'
  Pop $0
  ${If} $0 != 0
    Call Fail
  ${EndIf}

  ; A silent install shows no page: the log keeps what it replaced. Without
  ; it the install is still whole.
  !insertmacro IfListed "$Previous" "install.log"
  ${If} ${FileExists} "$INSTDIR\install.log"
  ${AndIf} $0 == ""
    DetailPrint "Left $INSTDIR\install.log as it is: it is not zodazi's"
  ${Else}
    ${IfNot} ${FileExists} "$INSTDIR\install.log"
      StrCpy $Made "$Made install.log"
    ${EndIf}
    nsExec::ExecToLog '"${REGISTER}" log "$INSTDIR\install.log" $Views'
    Pop $0
    ${If} $0 == 0
      StrCpy $Placed "$Placed install.log"
    ${EndIf}
  ${EndIf}

  ; Kilobytes: this folder and the DLLs in the system folders.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    ${GetSize} "$WINDIR\System32" "/M=zodazi.dll /S=0K /G=0" $1 $2 $3
    IntOp $0 $0 + $1
    ${GetSize} "$WINDIR\SysWOW64" "/M=zodazi.dll /S=0K /G=0" $1 $2 $3
    IntOp $0 $0 + $1
    ${EnableX64FSRedirection}
  ${Else}
    ${GetSize} "$SYSDIR" "/M=zodazi.dll /S=0K /G=0" $1 $2 $3
    IntOp $0 $0 + $1
  ${EndIf}

  ClearErrors
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "zodazi video decompressor"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstalledFiles" "$Placed"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} ${Errors}
    ; Without its entry zodazi could not be uninstalled: the step takes it
    ; away again.
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    nsExec::ExecToLog '"${REGISTER}" uninstall $Views'
    Pop $0
    Call Fail
  ${EndIf}
SectionEnd
