#!/usr/bin/env bash
# Runs the DirectShow graph client of both architectures in a fresh 64-bit
# prefix, with the release installed as a user installs it: its setup
# program, silently, by the Wine line of its install text. Each case names a
# movie of the media folder, the grabber's output and what the graph does
# under this Wine; the client checks the frames or the answers. Prints the
# client's line for each case and architecture.
# Usage: check-directshow.sh scratch-folder media-folder client32.exe client64.exe \
#            <yuy2|i420>:<W>x<H>:<rgb24|rgb555|rgb565>:<frames|no-connection|no-frames>...
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"
out=$(realpath -m "$1") media=$(realpath "$2") client32=$3 client64=$4
shift 4
[[ -f $client32 ]] || fail "no 32-bit client at '$client32': build the win32 tree (make win32)," \
    "or point ZODAZI_WIN32_DIRECTSHOW_CLIENT at one (the win64 preset does)"

rm -rf "$out"
mkdir -p "$out"
wine_env "$out/prefix"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$out/prefix"' EXIT
bash "$zodazi_root/scripts/dist.sh" "$out/dist" >/dev/null
release=$(ls -d "$out"/dist/zodazi-*/)
WINEARCH=win64 bash "$zodazi_root/scripts/wine-prefix.sh" "$WINEPREFIX" >/dev/null
wineserver -p >/dev/null 2>&1 9>&- || true
(cd "$release" && wine "$(basename "$(ls "$release"zodazi-*-setup.exe)")" /S) ||
    fail "the setup program failed"

failed=0
for case in "$@"; do
    IFS=: read -r layout size output expected <<<"$case"
    for client in "$client32" "$client64"; do
        wine "$client" "$media" "$layout" "${size%x*}" "${size#*x}" "$output" "$expected" || failed=1
    done
done
[[ $failed == 0 ]] || fail "a DirectShow graph did not do what this Wine's filters and zodazi do"
echo "check-directshow: every graph did what this Wine's filters and zodazi do"
