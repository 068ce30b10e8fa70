; zodazi setup program. On 32-bit Windows it installs the 32-bit driver; on
; 64-bit Windows both builds, each where that architecture's compression
; manager looks: the 64-bit DLL in the real System32 (the installer itself is
; a 32-bit program, so file-system redirection is switched off for the copy),
; the 32-bit DLL in SysWOW64, and the driver values in both registry views.
; The registration step (zodazi-register32.exe) writes those values, after it
; has recorded the decoders they replace; its report is shown on a page
; before the install, in the details and in install.log in the install
; folder. uninstall.exe, a program of ours rather than an NSIS uninstaller,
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

Section "zodazi"
  ; The registrations first: the step records what it replaces before it
  ; writes, and when it fails no file has been copied.
  nsExec::ExecToLog '"${REGISTER}" install $Views'
  Pop $0
  ${If} $0 != 0
    MessageBox MB_OK|MB_ICONSTOP "zodazi could not be registered (the lines above say where); no file was copied. Run the setup program as administrator." /SD IDOK
    Abort
  ${EndIf}

  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    SetOutPath "$WINDIR\System32"
    File "/oname=zodazi.dll" "${RELEASE}\zodazi64.dll"
    SetOutPath "$WINDIR\SysWOW64"
    File "/oname=zodazi.dll" "${RELEASE}\zodazi32.dll"
    ${EnableX64FSRedirection}
  ${Else}
    SetOutPath "$SYSDIR"
    File "/oname=zodazi.dll" "${RELEASE}\zodazi32.dll"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${RELEASE}\INSTALL.txt"
  File "${RELEASE}\LICENSE.txt"
  File "/oname=uninstall.exe" "${UNINSTALLER}"

  ; A silent install shows no page: the log keeps what it replaced.
  nsExec::ExecToStack '"${REGISTER}" show $Views'
  Pop $0
  Pop $1
  ${GetTime} "" "L" $2 $3 $4 $5 $6 $7 $8
  FileOpen $0 "$INSTDIR\install.log" w
  FileWrite $0 "zodazi ${VERSION} installed on $4-$3-$2 at $6:$7.$\r$\n$1"
  FileClose $0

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

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "zodazi video decompressor"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd
