#!/usr/bin/env bash
# Shows movies in real windows on a virtual screen, with DrawDib or with the
# platform's playback window (MCIWnd), takes a screenshot of each, and checks
# every pixel of the picture on screen against the frame the scalar reference
# decodes. The screen is 24 bits deep, where a 24-bit bitmap reaches it
# unchanged, so every pixel must match exactly.
# Usage: check-playback.sh <drawdib|mciwnd> playback_window.exe zodazi.dll \
#            media-folder screen_compare scratch-folder <yuy2|i420>:<W>x<H>...
# The media folder holds what make-test-avis.sh writes for each clip. The
# screenshots are left in the scratch folder as <mode>-<layout>-<W>x<H>.png.
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"
mode=$1 compare=$5
# Wine is given host paths, which it reaches through its drive Z: from /.
program=$(realpath "$2") dll=$(realpath "$3") media=$(realpath "$4") out=$(realpath -m "$6")
shift 6
[ -x "$compare" ] || fail "no screen_compare at '$compare': build the native tree first (make native);" \
    "the Windows trees find it beside their ZODAZI_REFERENCE_FRAMES"

rm -rf "$out"
mkdir -p "$out"

start_virtual_screen "$out"
xvfb=$virtual_screen display=$virtual_display
trap 'kill "$xvfb" 2>/dev/null || true' EXIT

wine_env "$zodazi_isolated_prefix"
wine_prefix reuse
wine_take_prefix
export DISPLAY="$display"
# A wineserver left from an earlier run has no desktop on this screen.
wineserver -k 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT

failed=0
for clip in "$@"; do
    layout=${clip%%:*} size=${clip#*:}
    width=${size%x*} height=${size#*x}
    name=$mode-$layout-$size
    shot=$out/$name.png
    rm -f "$out/ready" "$out/done"
    wine "$program" "$mode" "$dll" "$media/$layout-$size.avi" "$out/ready" "$out/done" &
    player=$!
    # Up to 30 s, unless the player gives up first.
    for _ in $(seq 300); do
        [ -s "$out/ready" ] || ! kill -0 "$player" 2>/dev/null && break
        sleep 0.1
    done
    if [ ! -s "$out/ready" ]; then
        kill "$player" 2>/dev/null || true
        wait "$player" || true
        echo "check-playback: $name: the player did not show the movie" >&2
        failed=1
        continue
    fi
    import -display "$display" -window root "$shot"
    touch "$out/done"
    wait "$player" || { echo "check-playback: $name: the player failed" >&2; failed=1; }
    read -r x y frame < "$out/ready"
    image_convert "$shot" -depth 8 "ppm:$out/screen.ppm"
    echo "check-playback: $name: frame $frame at $x,$y, screenshot $shot"
    "$compare" "$out/screen.ppm" "$x" "$y" "$media/$layout-$size.rgb24" "$width" "$height" "$frame" 0 || failed=1
done
rm -f "$out/screen.ppm" "$out/ready" "$out/done"
[ "$failed" = 0 ] || fail "$mode: a window did not show the decoded movie"
echo "check-playback: $mode: every window showed the decoded movie"
