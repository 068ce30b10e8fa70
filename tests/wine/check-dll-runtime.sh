#!/usr/bin/env bash
# Checks from a DLL's link map that no member of the C++ runtime, the
# unwinder or the POSIX-thread runtime was linked in: each of them keeps a
# TLS index, handles or heap behind at every load of the DLL.
#   libstdc++, libsupc++  exception pool, personality, guards, operator new
#   libgcc_eh             the DWARF unwinder and emulated thread_local
#   libwinpthread         (also named libpthread) TLS index at start-up
# Usage: check-dll-runtime.sh <link map>
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"
map=$1

grep -q '^Linker script and memory map' "$map" || fail "$map: not a complete link map"
forbidden='lib(stdc\+\+|supc\+\+|gcc_eh|winpthread|pthread)\.a\('
# In the map's first section each member is followed by the object and the
# symbol that pulled it in.
members=$(sed -n '/^Archive member included/,/^Discarded input sections/p' "$map" |
    grep -E -A1 "$forbidden" | sed 's/^[[:space:]]*//; s/^.*\///' || true)
if [ -n "$members" ] || grep -Eq "$forbidden" "$map"; then
    echo "$map: runtime archive members linked into the DLL (member, then what pulled it in):" >&2
    printf '%s\n' "$members" | head -n 40 >&2
    exit 1
fi
echo "$map: no member of libstdc++, libsupc++, libgcc_eh or libwinpthread linked"
