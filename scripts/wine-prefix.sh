#!/bin/sh
# Makes the private Wine prefix under build/ once; later calls reuse it.
# Serialised, so that the two architectures' test runs can share it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
prefix="$root/build/wineprefix"
mkdir -p "$root/build"
exec 9>"$root/build/wineprefix.lock"
flock 9
if [ ! -f "$prefix/system.reg" ]; then
    echo "wine-prefix: creating $prefix"
    WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= \
        wine wineboot --init >/dev/null 2>&1
    WINEPREFIX="$prefix" wineserver -w
fi
