#!/bin/sh
# Makes the release archive into a scratch folder and checks what it holds:
# both DLLs export DriverProc at ordinal 1 alone and import only system DLLs, and every file the
# installer names is in the archive.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1
fail() { echo "check-dist: $*" >&2; exit 1; }

rm -rf "$out"
sh "$root/scripts/dist.sh" "$out" >/dev/null
zip=$(ls "$out"/zodazi-*.zip)
list=$(python3 -m zipfile -l "$zip" | awk 'NR > 1 { print $1 }' | sed 's|.*/||' | grep -v '^$')

for file in zodazi32.dll zodazi64.dll zodazi.inf INSTALL.txt LICENSE.txt; do
    echo "$list" | grep -qx "$file" || fail "$file is not in the archive"
done

# The files the installer copies, from its source-disk list.
named=$(sed -n '/^\[SourceDisksFiles\]/,/^\[/{/^[^[;]/s/=.*//p}' "$root/packaging/zodazi.inf")
[ -n "$named" ] || fail "the installer names no files"
for file in $named; do
    echo "$list" | grep -qx "$file" || fail "the installer names $file, which is not in the archive"
done

(cd "$out" && python3 -m zipfile -e "$zip" unpacked)
for dll in "$out"/unpacked/zodazi-*/zodazi32.dll "$out"/unpacked/zodazi-*/zodazi64.dll; do
    sh "$root/scripts/check-dll-exports.sh" x86_64-w64-mingw32-objdump "$dll" >/dev/null || fail "$dll"
done
echo "check-dist: $zip holds both DLLs, the installer and what it names"
