#!/bin/sh
# Makes a private Wine prefix once (by default the shared one under build/);
# later calls reuse it. Serialised, so that test runs can share it.
# Usage: wine-prefix.sh [prefix-folder]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-$root/build/wineprefix}
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/system.reg" ]; then
    echo "wine-prefix: creating $prefix"
    WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= \
        wine wineboot --init >/dev/null 2>&1
    WINEPREFIX="$prefix" wineserver -w
fi
