#!/usr/bin/env bash
# Checks make play's knobs as a user types them, in a copy of the Makefile
# and the scripts whose Wine and cmake are stand-ins: the stand-in player
# records the arguments and the locale it gets and answers as the player
# does. File names with $, quotes, spaces and letters of any script reach
# the player exactly, as one argument, in a UTF-8 locale; a FIFO, a device
# and names no Windows file can have are refused in words before Wine runs;
# a wrong knob value is named by its knob, the player's own usage never
# shown; a refused run leaves the last run's PNG files; OUTPUT=all prints a
# line for each conversion; WINDOW=0 plays without a window on a display.
# Usage: check-make-play.sh scratch-folder
set -euo pipefail
# shellcheck source=SCRIPTDIR/../scripts/lib.sh
source "$(dirname "$0")/../scripts/lib.sh"
scratch=$1
rm -rf "$scratch"
root=$scratch/root
mkdir -p "$root/scripts" "$root/build/wineprefix" "$root/build/wineprefix-isolated" "$scratch/bin" \
    "$scratch/records" "$scratch/movies"
cp "$zodazi_root/Makefile" "$root/"
cp "$zodazi_root"/scripts/*.sh "$root/scripts/"
touch "$root/build/wineprefix/.zodazi-ready" "$root/build/wineprefix-isolated/.zodazi-ready"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/cmake"
cp "$scratch/bin/cmake" "$scratch/bin/wineserver"
# The player: each call's arguments and LC_ALL, NUL-separated, in a file of
# its own; PNG files where it is told; its answers in its own words.
cat >"$scratch/bin/wine" <<'EOF_WINE'
#!/usr/bin/env bash
{ printf '%s\0' "$@"; printf 'LC_ALL=%s\0' "${LC_ALL:-}"; } >"$(mktemp "$PLAY_RECORDS/call-XXXXXX")"
[[ ${1:-} == */zodazi_play.exe ]] || exit 0
movie=$3 prefix=$4 frames= output= window=
shift 4
while [ $# -gt 0 ]; do
    case $1 in
        --frames) frames=$2; shift ;;
        --output) output=$2; shift ;;
        --window) window=1 ;;
    esac
    shift
done
if [ -n "$window" ]; then echo "window: 10 of 10 frames shown"; exit 0; fi
if [[ ,$frames, == *,99,* ]]; then
    echo "zodazi_play: --frames: \"99\" is no frame of this movie (0 to 9); usage: zodazi_play <zodazi.dll> <movie.avi> <PNG path prefix> [--frames LIST]"
    exit 2
fi
if [ "$output" = rgb565 ]; then
    echo "zodazi_play: $movie: zodazi does not decode its video (I420 64x48) into RGB565 bottom-up (ICERR_BADFORMAT)"
    exit 3
fi
conversions=("RGB24 bottom-up (the driver's proposal)")
[ "$output" != all ] || conversions=("RGB24 bottom-up" "RGB24 top-down" "RGB555 bottom-up" "YUY2")
rate=100
for conversion in "${conversions[@]}"; do
    [ "$frames" = none ] || echo png >"${prefix}${conversion%% *}-frame-0000.png"
    echo "YUY2 64x48 -> $conversion: 10 of 10 frames, $((rate += 10)) fps (90 fps with reading), row level avx2"
done
EOF_WINE
chmod +x "$scratch/bin/"*
export PATH=$scratch/bin:$PATH PLAY_RECORDS=$scratch/records
# A user's shell: no display, and no make above this one (make test's).
unset ZODAZI_WINE_DISPLAY DISPLAY MAKEFLAGS MFLAGS MAKELEVEL
# A locale that is not UTF-8, as a user's may be: the script sets its own.
export LC_ALL=C LANG=C

# play KNOB=VALUE...: make play in the copy, as typed; its output in
# $scratch/play.log, its status in $played.
play() {
    played=0
    rm -f "$scratch/records/"*
    make -s --no-print-directory -C "$root" play "$@" >"$scratch/play.log" 2>&1 || played=$?
}

# player_calls: how many times the player ran since the last play.
player_calls() {
    { grep -lz 'zodazi_play.exe' "$scratch/records/"* 2>/dev/null || true; } | wc -l
}

# player_argument N|locale: the Nth word of the player's last call (1 the
# program), or the locale it ran in.
player_argument() {
    local call
    call=$(grep -lz 'zodazi_play.exe' "$scratch/records/"* | tail -n 1)
    if [ "$1" = locale ]; then tr '\0' '\n' <"$call" | tail -n 1; else tr '\0' '\n' <"$call" | sed -n "$1p"; fi
}

fails() {
    cat "$scratch/play.log"
    fail "$*"
}

# Names that reach the player as typed, by the knob and through the
# environment: the movie's argument byte for byte, and the locale.
# shellcheck disable=SC2016  # the $ are the names' own
names=('price$5 $(HOME) $$x.avi' "it's my movie.avi" 'кино.avi' '映画 été.avi' 'a#b%c.avi' ' lead & trail .avi')
for name in "${names[@]}"; do
    movie=$scratch/movies/$name
    cp /dev/null "$movie"
    for route in knob environment; do
        if [ "$route" = knob ]; then play "MOVIE=$movie" ARCH=64; else MOVIE=$movie play ARCH=64; fi
        [ "$played" = 0 ] || fails "$name ($route): exit $played"
        [ "$(player_calls)" = 1 ] || fails "$name ($route): the player ran $(player_calls) times, not once"
        [ "$(player_argument 3)" = "$movie" ] || fails "$name ($route): the player got '$(player_argument 3)'"
        [ "$(player_argument locale)" = LC_ALL=C.UTF-8 ] ||
            fails "$name ($route): the player ran in $(player_argument locale)"
        [ -s "$root/build/play/${name%.avi}/win64-RGB24-frame-0000.png" ] || fails "$name ($route): no PNG file"
    done
done
# One that starts with a dash, in the project's folder.
cp /dev/null "$root/-dash.avi"
play MOVIE=-dash.avi ARCH=32
[ "$played" = 0 ] || fails "-dash.avi: exit $played"
[ "$(player_argument 3)" = -dash.avi ] || fails "-dash.avi: the player got '$(player_argument 3)'"
[ -s "$root/build/play/-dash/win32-RGB24-frame-0000.png" ] || fails "-dash.avi: no PNG file"
echo "check-make-play: $((${#names[@]} + 1)) names reached the player as typed"

# Movies refused before Wine runs: make's error 3 and one line naming the
# file as typed, with the reason.
mkfifo "$scratch/movies/pipe.avi"
for name in '"q".avi' 'back\slash.avi' 'a:b.avi' 'star*.avi' 'what?.avi' '<in>.avi' 'pipe|d.avi' $'tab\there.avi'; do
    touch "$scratch/movies/$name"
done
while IFS='#' read -r movie typed reason; do
    [ -n "$typed" ] || typed=$movie
    play "MOVIE=$movie"
    grep -qE '^make: \*\*\* \[Makefile:[0-9]+: play\] Error 3$' "$scratch/play.log" || fails "$movie: not make's error 3"
    grep -qxF "play: $typed: $reason" "$scratch/play.log" || fails "$movie: not the line 'play: $typed: $reason'"
    [ "$(player_calls)" = 0 ] || fails "$movie: Wine ran the player"
done <<EOF_CASES
$scratch/movies/pipe.avi##is a FIFO (a named pipe): the player reads a movie from a file, as it is stored
/dev/null##is not a regular file (a device or a socket): the player reads a movie from a file
$scratch/movies##is a folder
$scratch/movies/none.avi##no such file
$scratch/movies/"q".avi##its name holds '"', which no Windows file name can hold: rename it, or link it under a name without one (ln -s)
$scratch/movies/back\slash.avi##its name holds '\', which no Windows file name can hold: rename it, or link it under a name without one (ln -s)
$scratch/movies/a:b.avi##its name holds ':', which no Windows file name can hold: rename it, or link it under a name without one (ln -s)
$scratch/movies/star*.avi##its name holds '*', which no Windows file name can hold: rename it, or link it under a name without one (ln -s)
$scratch/movies/what?.avi##its name holds '?', which no Windows file name can hold: rename it, or link it under a name without one (ln -s)
$scratch/movies/<in>.avi##its name holds '<', which no Windows file name can hold: rename it, or link it under a name without one (ln -s)
$scratch/movies/pipe|d.avi##its name holds '|', which no Windows file name can hold: rename it, or link it under a name without one (ln -s)
$scratch/movies/tab	here.avi#$'$scratch/movies/tab\there.avi'#its name holds a control character, which no Windows file name can hold: rename it, or link it under a name without one (ln -s)
EOF_CASES
echo "check-make-play: FIFOs, devices, folders and names no Windows file can have refused in words"

# Wrong knob values: a line that names the knob, and no usage of the
# player's; none deletes the PNG files of the run before.
movie=$scratch/movies/kept.avi
cp /dev/null "$movie"
play "MOVIE=$movie"
[ "$played" = 0 ] || fails "kept.avi: exit $played"
kept=$root/build/play/kept
before=$(cd "$kept" && sha256sum -- *.png)
[ "$(wc -l <<<"$before")" = 2 ] || fails "kept.avi: not one PNG file an architecture"
while IFS='|' read -r knobs words; do
    read -r -a arguments <<<"$knobs"
    play "${arguments[@]}"
    [ "$played" != 0 ] || fails "$knobs: make play passed"
    grep -qF "$words" "$scratch/play.log" || fails "$knobs: no line '$words'"
    ! grep -q 'usage' "$scratch/play.log" || fails "$knobs: the player's usage shown"
    [ "$(cd "$kept" && sha256sum -- *.png)" = "$before" ] || fails "$knobs: the last run's PNG files changed"
done <<EOF_CASES
|play: name the movie: make play MOVIE=path.avi
MOVIE=$movie FRAMES=1,middle,99|play: FRAMES=1,middle,99: "99" is no frame of this movie (0 to 9)
MOVIE=$movie FRAMES=1,,last|play: FRAMES=1,,last: it is none, or frame numbers
MOVIE=$movie FRAMES=-1|play: FRAMES=-1: it is none, or frame numbers
MOVIE=$movie OUTPUT=bgr|play: OUTPUT=bgr: it is proposed (the default), rgb24,
MOVIE=$movie ARCH=16|play: ARCH=16: it is 32 or 64
MOVIE=$movie WINDOW=no|play: WINDOW=no: it is 0 (no window) or 1
MOVIE=$movie OUTPUT=rgb565|zodazi does not decode its video (I420 64x48) into RGB565 bottom-up (ICERR_BADFORMAT)
EOF_CASES
echo "check-make-play: wrong knob values named by their knobs; refused runs deleted nothing"

# OUTPUT=all: a line for each conversion, with the rate of each
# architecture.
play "MOVIE=$movie" OUTPUT=all
[ "$played" = 0 ] || fails "OUTPUT=all: exit $played"
for conversion in "RGB24 bottom-up 10 of 10 110 110" "RGB24 top-down 10 of 10 120 120" \
    "RGB555 bottom-up 10 of 10 130 130" "YUY2 10 of 10 140 140"; do
    grep -qE "^ +YUY2 -> ${conversion// / +}\$" "$scratch/play.log" || fails "OUTPUT=all: no line 'YUY2 -> $conversion'"
done
[ "$(grep -c 'bit player .* 4 conversions, in the table below$' "$scratch/play.log")" = 2 ] ||
    fails "OUTPUT=all: no line of each architecture counting the conversions"
echo "check-make-play: OUTPUT=all printed a line for each conversion"

# A window on a display, unless WINDOW=0.
for window in 1 0; do
    DISPLAY=:99 play "MOVIE=$movie" WINDOW=$window
    [ "$played" = 0 ] || fails "WINDOW=$window: exit $played"
    shown=$({ grep -lz -- '--window' "$scratch/records/"* || true; } | wc -l)
    [ "$shown" = $((window * 2)) ] || fails "WINDOW=$window on a display: $shown windows"
done
echo "check-make-play: passed"
