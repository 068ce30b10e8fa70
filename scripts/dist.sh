#!/usr/bin/env bash
# Makes the release archive: both driver builds, the .inf installer and the
# registration step it runs, which copies the DLLs and registers them, the
# setup program (which carries that step, both DLLs and the uninstaller),
# the check program of each architecture, a short install text, the licence
# and SHA256SUMS, in a folder and a zip named with the version. Packs the programs that ZODAZI_WIN32_DLL, ZODAZI_WIN64_DLL,
# ZODAZI_WIN32_CHECK, ZODAZI_WIN64_CHECK, ZODAZI_WIN32_REGISTER,
# ZODAZI_WIN64_REGISTER and ZODAZI_WIN32_UNINSTALL name (the win64 tree's
# tests name its own and the win32 tree's); without them, builds those
# targets of the win32 and win64 presets' trees first (a fresh clone has
# none yet). The setup program and its uninstaller are 32-bit programs,
# which run on every Windows and reach both registry views.
# Usage: dist.sh [output-folder] (default build/dist).
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
root=$zodazi_root
out=${1:-$root/build/dist}
version=$(zodazi_version)
description=$(zodazi_description)
[[ -n $version && -n $description ]] || fail "no project version or description in CMakeLists.txt"
copyright=$(grep -m1 '^Copyright ' "$root/LICENSE")
name="zodazi-$version"
stage="$out/$name"

if [[ -v ZODAZI_WIN32_DLL || -v ZODAZI_WIN64_DLL ]]; then
    win32_dll=${ZODAZI_WIN32_DLL:-} win64_dll=${ZODAZI_WIN64_DLL:-}
    win32_check=${ZODAZI_WIN32_CHECK:-} win64_check=${ZODAZI_WIN64_CHECK:-}
    win32_register=${ZODAZI_WIN32_REGISTER:-} win64_register=${ZODAZI_WIN64_REGISTER:-}
    uninstaller=${ZODAZI_WIN32_UNINSTALL:-}
    [[ -f $win32_dll && -f $win32_check && -f $win32_register && -f $uninstaller ]] ||
        fail "no 32-bit DLL at '$win32_dll', check program at '$win32_check', registration step at" \
            "'$win32_register' or uninstaller at '$uninstaller': build the win32 tree (make win32), or point" \
            "ZODAZI_WIN32_DLL, ZODAZI_WIN32_CHECK, ZODAZI_WIN32_REGISTER and ZODAZI_WIN32_UNINSTALL at them" \
            "(the win64 preset does)"
    [[ -f $win64_dll && -f $win64_check && -f $win64_register ]] ||
        fail "no 64-bit DLL at '$win64_dll', check program at '$win64_check' or registration step at" \
            "'$win64_register'"
else
    # Two dist runs at once share the build trees.
    mkdir -p "$root/build"
    exec 8>"$root/build/dist-build.lock"
    flock 8
    build_windows_trees win32 win64 -- zodazi zodazi_check zodazi_register zodazi_uninstall
    flock -u 8
    win32_dll=$root/build/win32/zodazi.dll win64_dll=$root/build/win64/zodazi.dll
    win32_check=$root/build/win32/check/zodazi-check.exe win64_check=$root/build/win64/check/zodazi-check.exe
    win32_register=$root/build/win32/setup/zodazi-register.exe
    win64_register=$root/build/win64/setup/zodazi-register.exe
    uninstaller=$root/build/win32/setup/uninstall.exe
fi

rm -rf "${stage:?}" "$out/$name.zip"
# A failed run leaves no half-made release behind. The uninstaller goes into
# the setup program only, through a folder of its own.
finished=
packed=$(mktemp -d)
trap '[[ -n $finished ]] || rm -rf "$stage" "$out/$name.zip"; rm -rf "$packed"' EXIT
mkdir -p "$stage"
i686-w64-mingw32-strip -o "$stage/zodazi32.dll" "$win32_dll"
x86_64-w64-mingw32-strip -o "$stage/zodazi64.dll" "$win64_dll"
i686-w64-mingw32-strip -o "$stage/zodazi-check32.exe" "$win32_check"
x86_64-w64-mingw32-strip -o "$stage/zodazi-check64.exe" "$win64_check"
i686-w64-mingw32-strip -o "$stage/zodazi-register32.exe" "$win32_register"
x86_64-w64-mingw32-strip -o "$stage/zodazi-register64.exe" "$win64_register"
for text in zodazi.inf INSTALL.txt; do
    sed "s/@VERSION@/$version/g; s/@DESCRIPTION@/$description/g" "$root/packaging/$text" > "$stage/$text"
done
cp "$root/LICENSE" "$stage/LICENSE.txt"
i686-w64-mingw32-strip -o "$packed/uninstall.exe" "$uninstaller"
makensis -V2 -DVERSION="$version" -DRELEASE="$stage" -DUNINSTALLER="$packed/uninstall.exe" \
    -DOUTFILE="$stage/$name-setup.exe" -DCOPYRIGHT="$copyright" "$root/packaging/zodazi.nsi"
(cd "$stage" && sha256sum -- *.dll *.inf *.exe *.txt > SHA256SUMS)
(cd "$out" && python3 -m zipfile -c "$name.zip" "$name")
finished=1
echo "dist: $out/$name.zip"
