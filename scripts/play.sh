#!/usr/bin/env bash
# make play: plays a movie through the compression manager with the driver
# just built, as a player does, on both architectures: decodes every frame
# of its video stream, writes the frames asked for as PNG files under
# build/play/<movie>/ and prints the input format, the output chosen, the
# row level and the frames per second (a table of every conversion for
# OUTPUT=all). With a display (ZODAZI_WINE_DISPLAY, else DISPLAY) it then
# shows the movie in a window at its own speed, unless WINDOW=0. One line a
# step; each step's output in build/play-logs/ (beside the movies' folders, which
# any name may take).
#   MOVIE=path.avi   the movie, any name a Windows file can have, as typed
#   ARCH=32|64       one architecture only (default both)
#   FRAMES=LIST      frames written as PNG: numbers, first, middle, last, or
#                    none (default first,middle,last)
#   OUTPUT=NAME      proposed (the driver's proposal, default), an output
#                    layout of scripts/layouts.sh, or all
#   WINDOW=0         no window, even with a display
# The Makefile hands the knobs over as typed: make expands no $ in them.
# A movie it cannot play gets one line that names it and says why, and the
# player's exit status, 3; one damaged but holding frames plays those and
# says how many are missing. A wrong knob gets a line that names it, exit
# 1 or the player's 2. A run that fails leaves the PNG files of the last
# one that played.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=layouts.sh
source "$(dirname "$0")/layouts.sh"
cd "$zodazi_root"
# A movie the player could not play either: its exit status, in its words.
cannot_play() {
    echo "$zodazi_script: $*" >&2
    exit 3
}

# The movie's name as the user would type it again: control characters in
# bash's quoting, the rest as given.
typed() {
    if [[ $1 == *[[:cntrl:]]* ]]; then printf '%q' "$1"; else printf '%s' "$1"; fi
}

# What keeps Wine from opening the movie under its name, or nothing.
unopenable() {
    local character
    if [[ $1 == *[[:cntrl:]]* ]]; then
        echo "its name holds a control character, which no Windows file name can hold"
        return
    fi
    character=$(grep -o '["\\:*?<>|]' <<<"$1" | head -n 1) || true
    [ -z "$character" ] || echo "its name holds '$character', which no Windows file name can hold"
}

[ -n "${MOVIE:-}" ] || fail "name the movie: make play MOVIE=path.avi"
movie=$MOVIE
name=$(typed "$movie")
[ -e "$movie" ] || cannot_play "$name: no such file"
why=$(unopenable "$movie")
[ -z "$why" ] || cannot_play "$name: $why: rename it, or link it under a name without one (ln -s)"
[ ! -d "$movie" ] || cannot_play "$name: is a folder"
[ ! -p "$movie" ] || cannot_play "$name: is a FIFO (a named pipe): the player reads a movie from a file, as it is stored"
[ -f "$movie" ] || cannot_play "$name: is not a regular file (a device or a socket): the player reads a movie from a file"
[ -r "$movie" ] || cannot_play "$name: cannot be opened for reading"
case ${ARCH:-} in
    "") arches=(win32 win64) ;;
    32 | 64) arches=("win$ARCH") ;;
    *) fail "ARCH=$ARCH: it is 32 or 64 (or unset, for both)" ;;
esac
output=${OUTPUT:-proposed}
outputs="proposed ${zodazi_outputs[*]} all"
[[ " $outputs " == *" $output "* ]] ||
    fail "OUTPUT=$output: it is proposed (the default), $(sed 's/^proposed //; s/ all$//; s/ /, /g' <<<"$outputs") or all"
frames=${FRAMES:-first,middle,last}
frame='(first|middle|last|[0-9]+)'
[[ $frames == none || $frames =~ ^$frame(,$frame)*$ ]] ||
    fail "FRAMES=$frames: it is none, or frame numbers and first, middle or last, joined by commas (FRAMES=0,middle,last)"
case ${WINDOW:-1} in
    0) window=0 ;;
    1) window=1 ;;
    *) fail "WINDOW=$WINDOW: it is 0 (no window) or 1 (a window when there is a display, the default)" ;;
esac
display=${ZODAZI_WINE_DISPLAY:-${DISPLAY:-}}
[ "$window" = 1 ] || display=
stem=$(basename -- "$movie" .avi)
out=build/play/$stem
logs=build/play-logs
mkdir -p "$logs" build/play
# The frames go to a folder of their own until the run has played: one that
# fails keeps the last run's.
playing=$(mktemp -d build/play/.playing-XXXXXX)
trap 'rm -rf "$playing"' EXIT

build() {
    build_windows_trees "${arches[@]}" -- zodazi zodazi_play
    local names="${arches[*]}"
    echo "built zodazi.dll and zodazi_play.exe for ${names// / and }"
}

prefix() {
    bash scripts/wine-prefix.sh
    echo "${zodazi_shared_prefix#"$zodazi_root"/} starts"
}

# player ARCH OPTIONS...: the movie's name as one argument, whatever its
# letters: Wine reads the arguments in the locale's character set.
player() {
    local arch=$1
    shift
    LC_ALL=C.UTF-8 wine_lines "build/$arch/demo/zodazi_play.exe" "build/$arch/zodazi.dll" "$movie" \
        "$playing/$arch-" "$@"
}

decode() {
    wine_env "$zodazi_shared_prefix"
    player "$1" --frames "$frames" --output "$output" | knob_words "$frames" "$output"
    [ "$output" != all ] ||
        echo "$(grep -c ' -> .*: [0-9]* of [0-9]* frames' "$logs/$1.log") conversions, in the table below"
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

echo "make play: $name; each step's output in $logs/"
step "$logs/build.log" build build
step "$logs/prefix.log" "Wine prefix" prefix
# Each architecture plays, or says why not, whatever the other did; the
# exit status is the first player's that failed. A knob the player refused
# is refused by both.
status=0
set +e
for arch in "${arches[@]}"; do
    step "$logs/$arch.log" "${arch#win}-bit player" decode "$arch"
    played=$?
    [ "$status" != 0 ] || status=$played
    [ "$played" != 2 ] || break
done
set -e
[ "$status" = 0 ] || exit "$status"
if [ "$output" = all ]; then
    echo "every conversion the driver serves for the movie, frames per second through the compression manager:"
    (cd "$logs" && conversion_table "${arches[@]/%/.log}")
fi
rm -rf "$out"
# A run that wrote no frame leaves no folder for them.
if [ -n "$(ls -A "$playing")" ]; then mv "$playing" "$out"; fi
if [ -n "$display" ]; then
    for arch in "${arches[@]}"; do
        step "$logs/$arch-window.log" "${arch#win}-bit window" show "$arch"
    done
fi
shopt -s nullglob
for arch in "${arches[@]}"; do
    pictures=("$out/$arch"-*.png)
    case ${#pictures[@]} in
        0) ;;
        1 | 2 | 3) echo "${arch#win}-bit frames: ${pictures[*]}" ;;
        *) echo "${arch#win}-bit frames: ${#pictures[@]} PNG files in $out/" ;;
    esac
done
