#!/usr/bin/env bash
# Checks the player of make play and make demo as a user meets it.
#   files   headless, on each clip: every frame decoded, and the PNG files
#           of the first, middle and last frame upright and equal to the
#           scalar reference's decode, for the driver's proposal and for
#           top-down rows; then movies it cannot play (missing, not an AVI,
#           no video stream, a format the driver refuses), each answered
#           with one line that names the file and the reason, and exit 3
#   hostile headless, the movies make-hostile-movies.py makes from the two
#           clips: headers in other words, indexes missing or wrong, counts
#           that lie, files cut short or damaged, layouts no writer should
#           make, the player's own limits, sizes no converter serves, files
#           that are no movie, names in any script or none Windows can open
#           (a FIFO too); each gets the outcome its table gives:
#           every frame equal to the reference's, the frames the file holds
#           and how many are missing, or one line with the reason and exit 3
#   window  on a virtual screen, in the isolated prefix: the movie shown in
#           the player's window, whose last frame on screen equals the
#           reference's decode of that frame, pixel for pixel
# Usage: check-play.sh files|hostile|window zodazi_play.exe zodazi.dll media-folder screen_compare scratch-folder \
#            <yuy2|i420>:<W>x<H>...
# The media folder holds what make-test-avis.sh writes for each clip.
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"
mode=$1 player=$2 dll=$3 media=$4 compare=$5 out=$6
shift 6
zodazi_script="$zodazi_script: $mode"
[ -x "$compare" ] || fail "no screen_compare at '$compare': build the native tree first (make native);" \
    "the Windows trees find it beside their ZODAZI_REFERENCE_FRAMES"
rm -rf "$out"
mkdir -p "$out"
# Names in any script reach Wine whole in a UTF-8 locale, as make play runs it.
export LC_ALL=C.UTF-8

play() {
    wine_lines "$player" "$dll" "$@"
}

# same_picture PNG|PPM X Y CLIP FRAME: the picture at X,Y is the reference's
# decode of the clip's frame.
same_picture() {
    local width=${4#*:}
    image_convert "$1" -depth 8 "ppm:$out/picture.ppm"
    "$compare" "$out/picture.ppm" "$2" "$3" "$media/${4/:/-}.rgb24" "${width%x*}" "${width#*x}" "$5" 0
}

check_files() {
    local clip name orientation line frame options
    wine_env "$zodazi_shared_prefix"
    wine_prefix reuse
    for clip in "$@"; do
        for orientation in proposed top-down; do
            name=$(tr ':' '-' <<<"$clip")-$orientation
            options=()
            [ "$orientation" = proposed ] || options=(--output rgb24 --top-down)
            play "$media/${clip/:/-}.avi" "$out/$name-" "${options[@]}" >"$out/$name.log" ||
                { cat "$out/$name.log"; fail "$name: the player failed"; }
            cat "$out/$name.log"
            line=$(tail -n 1 "$out/$name.log")
            [[ $line == *": 5 of 5 frames, "*" fps "*", row level "* ]] || fail "$name: not every frame decoded"
            [ "$orientation" = top-down ] || [[ $line == *"-> RGB24 bottom-up (the driver's proposal)"* ]] ||
                fail "$name: the player did not take the driver's proposal"
            # The clips have 5 frames.
            for frame in 0 2 4; do
                same_picture "$out/$name-frame-000$frame.png" 0 0 "$clip" "$frame" || fail "$name: frame $frame"
            done
        done
    done

    ffmpeg -nostdin -v error -y -f lavfi -i sine=duration=0.2 -c:a pcm_s16le "$out/audio-only.avi"
    ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=64x48:rate=10:duration=0.3 -c:v rawvideo \
        -pix_fmt uyvy422 "$out/uyvy.avi"
    echo "RIFF but not really" >"$out/text.avi"
    local movie reason
    while IFS='|' read -r movie reason; do
        expect_refusal "$out/$movie" "$reason"
    done <<EOF_CASES
text.avi|is not an AVI file
audio-only.avi|no video stream
uyvy.avi|zodazi does not decode its video (UYVY 64x48, 16 bits a pixel) (ICERR_BADFORMAT)
EOF_CASES
}

# expect_refusal MOVIE REASON: the player's exit 3 and its one line.
expect_refusal() {
    local status=0
    play "$1" "$out/refused-" >"$out/refused.log" || status=$?
    cat "$out/refused.log"
    [ "$status" = 3 ] || fail "$1: exit $status, not 3"
    [ "$(wc -l <"$out/refused.log")" = 1 ] || fail "$1: more than one line"
    grep -qxF "zodazi_play: $1: $2" "$out/refused.log" || fail "$1: not the line expected: zodazi_play: $1: $2"
}

check_hostile() {
    local movies=$out/movies name outcome expected note line frame
    wine_env "$zodazi_shared_prefix"
    wine_prefix reuse
    python3 "$(dirname "$0")/make-hostile-movies.py" "$movies" "$media/$1.avi" "$media/$2.avi"
    while IFS='|' read -r name outcome expected note; do
        echo "--- $name: $outcome${expected:+: $expected}"
        case $outcome in
            refused) expect_refusal "$movies/$name" "$expected" ;;
            every | partial)
                play "$movies/$name" "$out/${name%.avi}-" >"$out/$name.log" || { cat "$out/$name.log"; fail "$name: the player failed"; }
                cat "$out/$name.log"
                line=$(tail -n 1 "$out/$name.log")
                if [ "$outcome" = partial ]; then
                    [[ $line == *": $expected, "*" fps "* ]] || fail "$name: not the frames expected: $expected"
                    continue
                fi
                [[ $line == *": 5 of 5 frames${note:+ ($note)}, "*" fps "* ]] ||
                    fail "$name: not every frame decoded${note:+, or not said: ($note)}"
                for frame in 0 2 4; do
                    same_picture "$out/${name%.avi}-frame-000$frame.png" 0 0 "$expected" "$frame" ||
                        fail "$name: frame $frame"
                done
                ;;
            *) fail "$name: no outcome named $outcome" ;;
        esac
    done <"$movies/cases.txt"
}

check_window() {
    local clip=$1 line origin frame
    start_virtual_screen "$out"
    xvfb=$virtual_screen
    wine_env "$zodazi_isolated_prefix"
    wine_prefix reuse
    wine_take_prefix
    export DISPLAY=$virtual_display
    # A wineserver left from an earlier run has no desktop on this screen.
    wineserver -k 2>/dev/null || true
    trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
    play "$media/${clip/:/-}.avi" "$out/window-" --frames first --window >"$out/window.log" &
    local playing=$!
    for _ in $(seq 300); do
        grep -q '^window: showing the last frame' "$out/window.log" || ! kill -0 "$playing" 2>/dev/null && break
        sleep 0.1
    done
    import -display "$virtual_display" -window root "$out/screen.png"
    wait "$playing" || { cat "$out/window.log"; fail "the player failed"; }
    cat "$out/window.log"
    line=$(grep '^window: showing the last frame, ' "$out/window.log") || fail "the window did not show the movie"
    frame=${line##*, }
    origin=$(sed -n 's/^window: playing at \([0-9]*\),\([0-9]*\)$/\1 \2/p' "$out/window.log")
    # shellcheck disable=SC2086  # x and y
    same_picture "$out/screen.png" $origin "$clip" "$frame" || fail "the window did not show frame $frame"
    echo "check-play: window: the screenshot is $out/screen.png"
}

case $mode in
    files) check_files "$@" ;;
    hostile) check_hostile "$@" ;;
    window) check_window "$@" ;;
    *) fail "unknown mode" ;;
esac
echo "check-play: $mode: passed"
