#!/usr/bin/env bash
# Runs a Windows program in the shared prefix as on a version outside the NT
# family (win98), which Wine takes from the program's own AppDefaults key.
# Only programs of that file name see it, so the key is written every time
# (the same value) and left in place, and runs of both arches may overlap.
# Usage: wine-run-pre-nt.sh <program.exe> [arguments...]
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
name=$(basename "$1")
wine_env "$zodazi_shared_prefix"
wine_prefix reuse
wine_errors_through_file
wine reg add "HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\$name" /v Version /d win98 /f >/dev/null
exec wine "$@"
