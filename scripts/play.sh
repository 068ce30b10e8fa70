#!/usr/bin/env bash
# make play: plays a movie through the compression manager with the driver
# just built, as a player does, on both architectures: decodes every frame
# of its video stream, writes the frames asked for as PNG files under
# build/play/<movie>/ and prints the input format, the output chosen, the
# row level and the frames per second. With a display (ZODAZI_WINE_DISPLAY,
# else DISPLAY) it then shows the movie in a window at its own speed. One
# line a step; each step's output in build/play/logs/.
#   MOVIE=path.avi   the movie
#   ARCH=32|64       one architecture only (default both)
#   FRAMES=LIST      frames written as PNG: numbers, first, middle, last, or
#                    none (default first,middle,last)
#   OUTPUT=NAME      proposed (the driver's proposal, default), rgb24,
#                    rgb555, rgb565, yuy2 or all
# A movie it cannot play gets one line that names it and says why, and the
# player's exit status, 3; one damaged but holding frames plays those and
# says how many are missing.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
cd "$zodazi_root"
# A movie the player could not play either: its exit status, in its words.
cannot_play() {
    echo "$zodazi_script: $*" >&2
    exit 3
}

[ -n "${MOVIE:-}" ] || fail "name the movie: make play MOVIE=path.avi"
movie=$MOVIE
[ -e "$movie" ] || cannot_play "$movie: no such file"
[ ! -d "$movie" ] || cannot_play "$movie: is a folder"
[ -r "$movie" ] || cannot_play "$movie: cannot be opened for reading"
case ${ARCH:-} in
    "") arches=(win32 win64) ;;
    32 | 64) arches=("win$ARCH") ;;
    *) fail "ARCH=$ARCH: it is 32 or 64 (or unset, for both)" ;;
esac
output=${OUTPUT:-proposed}
case $output in
    proposed | rgb24 | rgb555 | rgb565 | yuy2 | all) ;;
    *) fail "OUTPUT=$output: it is proposed (the default), rgb24, rgb555, rgb565, yuy2 or all" ;;
esac
display=${ZODAZI_WINE_DISPLAY:-${DISPLAY:-}}
stem=$(basename "$movie" .avi)
out=build/play/$stem
logs=build/play/logs
rm -rf "$out"
mkdir -p "$out" "$logs"
# A run that wrote no frame leaves no folder for them.
trap 'rmdir "$out" 2>/dev/null || true' EXIT

build() {
    build_windows_trees "${arches[@]}" -- zodazi zodazi_play
    local names="${arches[*]}"
    echo "built zodazi.dll and zodazi_play.exe for ${names// / and }"
}

prefix() {
    bash scripts/wine-prefix.sh
    echo "${zodazi_shared_prefix#"$zodazi_root"/} starts"
}

# player ARCH OPTIONS...
player() {
    local arch=$1
    shift
    wine_lines "build/$arch/demo/zodazi_play.exe" "build/$arch/zodazi.dll" "$movie" "$out/$arch-" "$@"
}

decode() {
    wine_env "$zodazi_shared_prefix"
    player "$1" --frames "${FRAMES:-first,middle,last}" --output "$output"
}

# The window needs a server on the display: the isolated prefix's, which
# tests may hold for a while.
show() {
    wine_env "$zodazi_isolated_prefix"
    wine_prefix reuse
    wine_take_prefix
    export DISPLAY=$display
    wineserver -k 2>/dev/null || true
    player "$1" --frames none --output "$output" --window
    wineserver -k 2>/dev/null || true
}

echo "make play: $movie; each step's output in $logs/"
step "$logs/build.log" build build
step "$logs/prefix.log" "Wine prefix" prefix
# Each architecture plays, or says why not, whatever the other did; the
# exit status is the first player's that failed.
status=0
set +e
for arch in "${arches[@]}"; do
    step "$logs/$arch.log" "${arch#win}-bit player" decode "$arch"
    played=$?
    [ "$status" != 0 ] || status=$played
done
set -e
[ "$status" = 0 ] || exit "$status"
if [ -n "$display" ]; then
    for arch in "${arches[@]}"; do
        step "$logs/$arch-window.log" "${arch#win}-bit window" show "$arch"
    done
fi
shopt -s nullglob
for arch in "${arches[@]}"; do
    pictures=("$out/$arch"-*.png)
    [ "${#pictures[@]}" = 0 ] || echo "${arch#win}-bit frames: ${pictures[*]}"
done
