#!/bin/sh
# Makes the release archive: both driver builds, the installer, a short
# install text and the licence, in a folder and a zip named with the version.
# Usage: dist.sh [output-folder] (default build/dist).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/dist}
version=$(sed -n 's/^project(zodazi VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name="zodazi-$version"

for arch in win32 win64; do
    if [ ! -f "$root/build/$arch/zodazi.dll" ]; then
        echo "dist: build/$arch/zodazi.dll is missing; run 'make dlls' first" >&2
        exit 1
    fi
done

rm -rf "${out:?}/$name" "$out/$name.zip"
mkdir -p "$out/$name"
i686-w64-mingw32-strip -o "$out/$name/zodazi32.dll" "$root/build/win32/zodazi.dll"
x86_64-w64-mingw32-strip -o "$out/$name/zodazi64.dll" "$root/build/win64/zodazi.dll"
cp "$root/packaging/zodazi.inf" "$root/packaging/INSTALL.txt" "$out/$name/"
cp "$root/LICENSE" "$out/$name/LICENSE.txt"
(cd "$out" && python3 -m zipfile -c "$name.zip" "$name")
echo "dist: $out/$name.zip"
