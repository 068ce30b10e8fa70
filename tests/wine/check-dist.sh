#!/usr/bin/env bash
# Makes the release archive into a scratch folder and checks what it holds:
# every file a user is told about, the files the .inf names, SHA256SUMS over
# all the other files and matching them, the setup program an NSIS installer
# for 32-bit Windows, both DLLs exporting DriverProc at ordinal 1 alone and
# importing only system DLLs, a check program and a registration step of
# each architecture that run on their own, and the version and description
# written into the texts.
# Usage: check-dist.sh scratch-folder
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"
root=$zodazi_root
out=$1
version=$(zodazi_version)
setup="zodazi-$version-setup.exe"

rm -rf "$out"
bash "$root/scripts/dist.sh" "$out"
zip="$out/zodazi-$version.zip"
[[ -f $zip ]] || fail "no $zip"
(cd "$out" && python3 -m zipfile -e "$zip" unpacked)
folder="$out/unpacked/zodazi-$version"
[[ -d $folder ]] || fail "the archive has no folder zodazi-$version"

for file in zodazi32.dll zodazi64.dll zodazi-check32.exe zodazi-check64.exe zodazi-register32.exe \
    zodazi-register64.exe zodazi.inf INSTALL.txt LICENSE.txt "$setup" SHA256SUMS; do
    [[ -s $folder/$file ]] || fail "$file is not in the archive"
done

# The files the .inf copies, from its source-disk list.
named=$(sed -n '/^\[SourceDisksFiles\]/,/^\[/{/^[^[;]/s/=.*//p}' "$folder/zodazi.inf")
[[ -n $named ]] || fail "the .inf names no files"
for file in $named; do
    [[ -f $folder/$file ]] || fail "the .inf names $file, which is not in the archive"
done
grep -qx "DriverVer=[0-9/]*,$version\.0" "$folder/zodazi.inf" || fail "the .inf's DriverVer is not $version.0"

listed=$(awk '{ print $2 }' "$folder/SHA256SUMS" | sort | paste -sd ' ')
present=$(find "$folder" -mindepth 1 -maxdepth 1 ! -name SHA256SUMS -printf '%f\n' | sort | paste -sd ' ')
[[ $listed == "$present" ]] || fail "SHA256SUMS lists $listed, the folder holds $present"
(cd "$folder" && sha256sum --quiet --strict -c SHA256SUMS) || fail "SHA256SUMS does not match the files"

file -b "$folder/$setup" | grep -q '^PE32 executable (GUI) Intel 80386.*Nullsoft Installer' ||
    fail "$setup is not an NSIS installer for 32-bit Windows: $(file -b "$folder/$setup")"
! grep -q '@[A-Z]*@' "$folder/INSTALL.txt" "$folder/zodazi.inf" || fail "a text still holds a @NAME@ to fill in"
# The .inf runs its registration step from the archive's folder, in the
# architecture of the section's installer.
for bits in 32 64; do
    grep -qE "^01,,zodazi-register$bits\.exe,1,[1-9][0-9]*,\"install " "$folder/zodazi.inf" ||
        fail "the .inf does not run zodazi-register$bits.exe, with a timeout, to install"
done
grep -qF "$(zodazi_description)" "$folder/INSTALL.txt" || fail "INSTALL.txt does not give the description"
grep -qF "$setup" "$folder/INSTALL.txt" || fail "INSTALL.txt does not name $setup"

for dll in "$folder/zodazi32.dll" "$folder/zodazi64.dll"; do
    bash "$root/tests/wine/check-dll-exports.sh" x86_64-w64-mingw32-objdump "$dll" >/dev/null || fail "$dll"
done
# The check programs and the registration steps run from the unpacked
# folder: console programs that import system DLLs only, the runtime linked
# in.
for program in zodazi-check zodazi-register; do
    for bits in 32 64; do
        path="$folder/$program$bits.exe"
        case $bits in
            32) machine='PE32 executable (console) Intel 80386' ;;
            64) machine='PE32+ executable (console) x86-64' ;;
        esac
        file -b "$path" | grep -q "^$machine" || fail "$program$bits.exe is not a $machine: $(file -b "$path")"
        for name in $(x86_64-w64-mingw32-objdump -p "$path" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
            case ${name,,} in
                kernel32.dll | advapi32.dll | ntdll.dll | shell32.dll | msvcrt.dll | user32.dll | msvfw32.dll | winmm.dll) ;;
                *) fail "$program$bits.exe imports $name, which is not a system DLL" ;;
            esac
        done
    done
done
echo "check-dist: $zip:"
find "$folder" -mindepth 1 -maxdepth 1 -printf '    %9s  %f\n' | sort -k 2
