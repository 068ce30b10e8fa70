#!/usr/bin/env bash
# make demo: builds both driver DLLs and the player, makes test movies with
# ffmpeg (1920x1080, and 854x480 ones for the windows, of every input layout
# of the conversion table, which scripts/layouts.sh lists), plays
# each 1920x1080 movie through Wine's Video for Windows stack (the stream's
# frames read by the player, decoded through the compression manager) into
# every output the driver serves, in both orientations, on both
# architectures, writing each first frame as a PNG under build/demo/; then
# shows the 854x480 movies in the player's window on a virtual screen (or on
# ZODAZI_WINE_DISPLAY) and keeps a screenshot of each under
# build/demo/windows/. One line a step; each step's output in
# build/demo/logs/; then the frames per second of every conversion. The
# test movies are made once and kept for the next run.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=layouts.sh
source "$(dirname "$0")/layouts.sh"
cd "$zodazi_root"
out=build/demo
logs=$out/logs
movie_size=1920x1080 movie_frames=30
window_size=854x480 window_frames=30
layouts=("${zodazi_inputs[@]}")
# The layouts as the lines name them: "YUY2 and I420".
layout_names=$(awk '{ for (i = 1; i <= NF; i++) printf "%s%s", i == 1 ? "" : i == NF ? " and " : ", ", toupper($i) }' \
    <<<"${layouts[*]}")

movie_name() {  # movie_name LAYOUT SIZE
    echo "$out/demo-$1-$2.avi"
}

build() {
    build_windows_trees win32 win64 -- zodazi zodazi_play
    echo "built zodazi.dll and zodazi_play.exe for win32 and win64"
}

prefixes() {
    bash scripts/wine-prefix.sh
    bash scripts/wine-prefix.sh "$zodazi_isolated_prefix"
    echo "build/wineprefix and build/wineprefix-isolated start"
}

# make_movie LAYOUT SIZE FRAMES: under another name until it is whole, so
# that an interrupted run leaves none the next would take for finished.
make_movie() {
    local movie pixels=${zodazi_ffmpeg_formats[$1]}
    movie=$(movie_name "$1" "$2")
    [ ! -f "$movie" ] || return 0
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=$2:rate=30" -frames:v "$3" -c:v rawvideo \
        -pix_fmt "$pixels" -f avi "$movie.part"
    mv "$movie.part" "$movie"
    echo "made $movie"
}

movies() {
    local layout made="" movie kept=()
    for layout in "${layouts[@]}"; do
        kept+=("$(movie_name "$layout" "$movie_size")" "$(movie_name "$layout" "$window_size")")
        made+=$(make_movie "$layout" "$movie_size" "$movie_frames")
        made+=$(make_movie "$layout" "$window_size" "$window_frames")
    done
    # Movies of other sizes, from earlier versions of the demo.
    for movie in "$out"/demo-*.avi; do
        [[ " ${kept[*]} " == *" $movie "* ]] || rm -f "$movie"
    done
    if [ -z "$made" ]; then echo -n "reused: "; else echo -n "made: "; fi
    echo "$movie_size $layout_names of $movie_frames frames, $window_size of $window_frames for the windows"
}

# player ARCH MOVIE PREFIX OPTIONS...
player() {
    local arch=$1
    shift
    wine_lines "build/$arch/demo/zodazi_play.exe" "build/$arch/zodazi.dll" "$@"
}

decode() {
    local arch=$1 layout rates
    wine_env "$zodazi_shared_prefix"
    for layout in "${layouts[@]}"; do
        player "$arch" "$(movie_name "$layout" "$movie_size")" "$out/$arch-$layout-" --output all --frames first \
            --passes 3
    done
    rates=$(sed -n 's/^.* -> .*: [0-9]* of [0-9]* frames, \([0-9]*\) fps .*, row level \(.*\)$/\1 \2/p' \
        "$logs/$arch-decoding.log" | sort -n)
    echo "$(grep -c . <<<"$rates") conversions of $layout_names at $movie_size: $(head -n 1 <<<"$rates" |
        cut -d' ' -f1) to $(tail -n 1 <<<"$rates" | cut -d' ' -f1) fps, row level $(head -n 1 <<<"$rates" |
        cut -d' ' -f2)"
}

# Each window in the isolated prefix, on a server that runs on the screen;
# the screenshot when the movie's last frame is up, of the picture alone.
show() {
    local arch=$1 layout log origin playing
    mkdir -p "$out/windows"
    if [ -n "${ZODAZI_WINE_DISPLAY:-}" ]; then
        virtual_display=$ZODAZI_WINE_DISPLAY
    else
        start_virtual_screen "$out"
        trap 'kill "$virtual_screen" 2>/dev/null || true' EXIT
    fi
    wine_env "$zodazi_isolated_prefix"
    wine_prefix reuse
    wine_take_prefix
    export DISPLAY=$virtual_display
    wineserver -k 2>/dev/null || true
    for layout in "${layouts[@]}"; do
        log=$out/windows/$arch-$layout.log
        player "$arch" "$(movie_name "$layout" "$window_size")" "$out/windows/" --frames none --window >"$log" &
        playing=$!
        for _ in $(seq 300); do
            grep -qs '^window: showing the last frame' "$log" || ! kill -0 "$playing" 2>/dev/null && break
            sleep 0.1
        done
        origin=$(sed -n 's/^window: playing at \([0-9]*\),\([0-9]*\)$/+\1+\2/p' "$log")
        [ -n "$origin" ] || { cat "$log"; fail "the $arch player showed no window"; }
        import -display "$virtual_display" -window root -crop "$window_size$origin" +repage \
            "$out/windows/$arch-$layout-$window_size.png"
        wait "$playing"
        cat "$log"
        rm "$log"
    done
    wineserver -k 2>/dev/null || true
    echo "$window_size $layout_names shown; screenshots $out/windows/$arch-{$(IFS=,; echo "${layouts[*]}")}-$window_size.png"
}

# The frames per second of every conversion, both architectures side by side.
rate_table() {
    echo "frames per second decoding $movie_size through the compression manager, one thread, best of 3 passes:"
    conversion_table "$logs/win32-decoding.log" "$logs/win64-decoding.log"
}

mkdir -p "$logs"
# What the last run wrote, but its movies.
rm -rf "$out/windows" "$out"/*.png
echo "make demo: each step's output in $logs/"
step "$logs/build.log" build build
step "$logs/prefixes.log" "Wine prefixes" prefixes
step "$logs/movies.log" "test movies" movies
for arch in win32 win64; do
    step "$logs/$arch-decoding.log" "${arch#win}-bit decoding" decode "$arch"
done
for arch in win32 win64; do
    step "$logs/$arch-windows.log" "${arch#win}-bit windows" show "$arch"
done
rate_table
echo "PNG files: the first frame of every conversion in $out/, the windows on screen in $out/windows/"
