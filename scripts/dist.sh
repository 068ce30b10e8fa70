#!/bin/bash
# Makes the release archive: both driver builds, the .inf installer, the
# setup program, a short install text, the licence and SHA256SUMS, in a
# folder and a zip named with the version. Builds the DLLs first (only the
# driver targets; a fresh clone has no build trees yet).
# Usage: dist.sh [output-folder] (default build/dist).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/dist}
version=$(sed -n 's/^project(zodazi VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || { echo "dist: no project version in CMakeLists.txt" >&2; exit 1; }
copyright=$(grep -m1 '^Copyright ' "$root/LICENSE")
name="zodazi-$version"
stage="$out/$name"

# Two dist runs at once (the release and install tests) share the build trees.
mkdir -p "$root/build"
exec 8>"$root/build/dist-build.lock"
flock 8
for arch in win32 win64; do
    toolchain=$root/cmake/mingw-i686.cmake
    [[ $arch == win64 ]] && toolchain=$root/cmake/mingw-x86_64.cmake
    if [[ ! -f $root/build/$arch/build.ninja ]]; then
        cmake -S "$root" -B "$root/build/$arch" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
    fi
    cmake --build "$root/build/$arch" --target zodazi
done
flock -u 8

rm -rf "${stage:?}" "$out/$name.zip"
# A failed run leaves no half-made release behind.
finished=
trap '[[ -n $finished ]] || rm -rf "$stage" "$out/$name.zip"' EXIT
mkdir -p "$stage"
i686-w64-mingw32-strip -o "$stage/zodazi32.dll" "$root/build/win32/zodazi.dll"
x86_64-w64-mingw32-strip -o "$stage/zodazi64.dll" "$root/build/win64/zodazi.dll"
cp "$root/packaging/zodazi.inf" "$stage/"
sed "s/@VERSION@/$version/g" "$root/packaging/INSTALL.txt" > "$stage/INSTALL.txt"
cp "$root/LICENSE" "$stage/LICENSE.txt"
makensis -V2 -DVERSION="$version" -DRELEASE="$stage" -DOUTFILE="$stage/$name-setup.exe" \
    -DCOPYRIGHT="$copyright" "$root/packaging/zodazi.nsi"
(cd "$stage" && sha256sum -- *.dll *.inf *.exe *.txt > SHA256SUMS)
(cd "$out" && python3 -m zipfile -c "$name.zip" "$name")
finished=1
echo "dist: $out/$name.zip"
