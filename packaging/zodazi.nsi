; zodazi setup program. On 32-bit Windows it installs the 32-bit driver; on
; 64-bit Windows both builds, each where that architecture's compression
; manager looks: the 64-bit DLL in the real System32 (the installer itself is
; a 32-bit program, so file-system redirection is switched off for the copy),
; the 32-bit DLL in SysWOW64, and the driver values in both registry views.
; The uninstaller removes exactly what was installed. /S runs either silently.
;
; makensis -DVERSION=x.y.z -DRELEASE=<release folder> -DOUTFILE=<setup.exe>
;          -DDESCRIPTION=<codec-list description> -DCOPYRIGHT=<copyright line> zodazi.nsi
; The release folder holds zodazi32.dll, zodazi64.dll, INSTALL.txt and
; LICENSE.txt.

Unicode true
!include LogicLib.nsh
!include x64.nsh
!include WordFunc.nsh
!include FileFunc.nsh

!define DRIVERS32 "Software\Microsoft\Windows NT\CurrentVersion\Drivers32"
!define DRIVERS_DESC "Software\Microsoft\Windows NT\CurrentVersion\drivers.desc"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\zodazi"
!define PUBLISHER "The zodazi developers"

Name "zodazi ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
; On 32-bit Windows this is the one Program Files folder.
InstallDir "$PROGRAMFILES64\zodazi"
SetCompressor /SOLID lzma
LicenseData "${RELEASE}\LICENSE.txt"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "zodazi"
VIAddVersionKey "FileDescription" "zodazi ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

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
FunctionEnd

Function un.onInit
  !insertmacro NativeRegistryView
FunctionEnd

; Writes the driver values into the current registry view.
Function RegisterDriver
  WriteRegStr HKLM "${DRIVERS32}" "vidc.YUY2" "zodazi.dll"
  WriteRegStr HKLM "${DRIVERS32}" "vidc.I420" "zodazi.dll"
  WriteRegStr HKLM "${DRIVERS_DESC}" "zodazi.dll" "${DESCRIPTION}"
FunctionEnd

; Removes them from the current view, leaving a handler that another
; driver has taken over since.
!macro RemoveHandler fourcc
  ReadRegStr $0 HKLM "${DRIVERS32}" "vidc.${fourcc}"
  ${If} $0 == "zodazi.dll"
    DeleteRegValue HKLM "${DRIVERS32}" "vidc.${fourcc}"
  ${EndIf}
!macroend

Function un.UnregisterDriver
  !insertmacro RemoveHandler YUY2
  !insertmacro RemoveHandler I420
  DeleteRegValue HKLM "${DRIVERS_DESC}" "zodazi.dll"
FunctionEnd

Section "zodazi"
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    SetOutPath "$WINDIR\System32"
    File "/oname=zodazi.dll" "${RELEASE}\zodazi64.dll"
    SetOutPath "$WINDIR\SysWOW64"
    File "/oname=zodazi.dll" "${RELEASE}\zodazi32.dll"
    ${EnableX64FSRedirection}
    SetRegView 64
    Call RegisterDriver
    SetRegView 32
    Call RegisterDriver
    SetRegView 64
  ${Else}
    SetOutPath "$SYSDIR"
    File "/oname=zodazi.dll" "${RELEASE}\zodazi32.dll"
    Call RegisterDriver
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${RELEASE}\INSTALL.txt"
  File "${RELEASE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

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

Section "Uninstall"
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    Delete /REBOOTOK "$WINDIR\System32\zodazi.dll"
    Delete /REBOOTOK "$WINDIR\SysWOW64\zodazi.dll"
    ${EnableX64FSRedirection}
    SetRegView 64
    Call un.UnregisterDriver
    SetRegView 32
    Call un.UnregisterDriver
    SetRegView 64
  ${Else}
    Delete /REBOOTOK "$SYSDIR\zodazi.dll"
    Call un.UnregisterDriver
  ${EndIf}

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The folder goes last: once it is gone, the uninstall is complete.
  Delete "$INSTDIR\INSTALL.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
