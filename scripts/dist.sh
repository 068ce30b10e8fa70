#!/usr/bin/env bash
# Makes the release archive: both driver builds, the .inf installer, the
# setup program, a short install text, the licence and SHA256SUMS, in a
# folder and a zip named with the version. Packs the DLLs that
# ZODAZI_WIN32_DLL and ZODAZI_WIN64_DLL name (the win64 tree's tests name its
# own and the win32 tree's); without them, builds the driver targets of the
# win32 and win64 presets' trees first (a fresh clone has none yet).
# Usage: dist.sh [output-folder] (default build/dist).
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
root=$zodazi_root
out=${1:-$root/build/dist}
version=$(sed -n 's/^project(zodazi VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || fail "no project version in CMakeLists.txt"
copyright=$(grep -m1 '^Copyright ' "$root/LICENSE")
name="zodazi-$version"
stage="$out/$name"

if [[ -v ZODAZI_WIN32_DLL || -v ZODAZI_WIN64_DLL ]]; then
    win32_dll=${ZODAZI_WIN32_DLL:-} win64_dll=${ZODAZI_WIN64_DLL:-}
    [[ -f $win32_dll ]] || fail "no 32-bit DLL at '$win32_dll': build the win32 tree (make win32)," \
        "or point ZODAZI_WIN32_DLL at one (the win64 preset does)"
    [[ -f $win64_dll ]] || fail "no 64-bit DLL at '$win64_dll'"
else
    # Two dist runs at once share the build trees.
    mkdir -p "$root/build"
    exec 8>"$root/build/dist-build.lock"
    flock 8
    for arch in win32 win64; do
        (cd "$root" && cmake --preset "$arch" >/dev/null && cmake --build --preset "$arch" --target zodazi)
    done
    flock -u 8
    win32_dll=$root/build/win32/zodazi.dll win64_dll=$root/build/win64/zodazi.dll
fi

rm -rf "${stage:?}" "$out/$name.zip"
# A failed run leaves no half-made release behind.
finished=
trap '[[ -n $finished ]] || rm -rf "$stage" "$out/$name.zip"' EXIT
mkdir -p "$stage"
i686-w64-mingw32-strip -o "$stage/zodazi32.dll" "$win32_dll"
x86_64-w64-mingw32-strip -o "$stage/zodazi64.dll" "$win64_dll"
cp "$root/packaging/zodazi.inf" "$stage/"
sed "s/@VERSION@/$version/g" "$root/packaging/INSTALL.txt" > "$stage/INSTALL.txt"
cp "$root/LICENSE" "$stage/LICENSE.txt"
makensis -V2 -DVERSION="$version" -DRELEASE="$stage" -DOUTFILE="$stage/$name-setup.exe" \
    -DCOPYRIGHT="$copyright" "$root/packaging/zodazi.nsi"
(cd "$stage" && sha256sum -- *.dll *.inf *.exe *.txt > SHA256SUMS)
(cd "$out" && python3 -m zipfile -c "$name.zip" "$name")
finished=1
echo "dist: $out/$name.zip"
