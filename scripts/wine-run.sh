#!/bin/sh
# Runs a Windows program in the project's private, headless Wine prefix, with
# Wine's own chatter off and its add-on installers suppressed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/wine-prefix.sh"
export WINEPREFIX="$root/build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${ZODAZI_WINE_DISPLAY:-}" ]; then unset DISPLAY; else export DISPLAY="$ZODAZI_WINE_DISPLAY"; fi
exec wine "$@"
