#!/usr/bin/env bash
# Makes a private Wine prefix once (by default the shared one under build/);
# later calls reuse it. --check also boots a prefix made earlier and rebuilds
# it, once, if it does not start. Serialised, so that test runs can share it.
# Usage: wine-prefix.sh [--check] [prefix-folder]
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

mode=reuse
if [ "${1:-}" = --check ]; then
    mode=check
    shift
fi
wine_env "${1:-$zodazi_shared_prefix}"
wine_prefix "$mode"
