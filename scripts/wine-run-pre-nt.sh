#!/bin/bash
# Runs a Windows program in the shared prefix as on a version outside the NT
# family (win98), which Wine takes from the program's own AppDefaults key.
# Only programs of that file name see it, so the key is written every time
# (the same value) and left in place, and runs of both arches may overlap.
# Usage: wine-run-pre-nt.sh <program.exe> [arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=$(basename "$1")
sh "$root/scripts/wine-prefix.sh"
WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= \
    wine reg add "HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\$name" /v Version /d win98 /f >/dev/null
exec sh "$root/scripts/wine-run.sh" "$@"
