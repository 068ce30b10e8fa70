#!/usr/bin/env bash
# make demo: builds both driver DLLs and the demo player, makes a short test
# video in YUY2 and in I420 with ffmpeg, plays each through Wine's Video for
# Windows stack (AVIFile and the compression manager) with the driver, into
# every output it serves and both orientations, on both architectures, and
# writes each first decoded frame as a PNG under build/demo/. Then shows an
# 854x480 movie, YUY2 and I420, in real windows on a virtual screen (DrawDib
# and the platform's playback window), checks every pixel on screen against
# the scalar reference, and keeps the screenshots under build/demo/windows/.
# The test videos are made once and kept for the next run.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# ffmpeg flags its AVI files AVIF_TRUSTCKTYPE and names every video chunk
# "dc". With that flag Wine's avifil32 takes each frame after the first for
# a delta frame and decodes from frame 0 again for every frame asked for, so
# the time per frame would grow with its number. Cleared, the flag lets it
# trust the index, which marks every frame a key frame.
trust_index() {
    [ "$(dd if="$1" bs=1 skip=24 count=4 2>/dev/null)" = avih ] || fail "$1 has no main AVI header where expected"
    local flags
    flags=$(od -An -tu4 -j44 -N4 "$1" | tr -d ' ')
    flags=$((flags & ~0x800))
    printf '%b' "$(printf '\\%03o\\%03o\\%03o\\%03o' $((flags & 255)) $((flags >> 8 & 255)) \
        $((flags >> 16 & 255)) $((flags >> 24 & 255)))" | dd of="$1" bs=1 seek=44 conv=notrunc 2>/dev/null
}

cd "$zodazi_root"
for tree in win32 win64 native; do
    cmake --preset "$tree" >/dev/null
done
for arch in win32 win64; do
    cmake --build --preset "$arch" --target zodazi avi_playback playback_window
done
# The reference decode and the pixel check of the window screenshots.
cmake --build --preset native --target reference_frames screen_compare
bash scripts/wine-prefix.sh

out=$zodazi_root/build/demo
size=1280x720
mkdir -p "$out"
# What the last run wrote, but its videos.
rm -rf "$out/windows" "$out/window-media" "$out"/*.png "$out"/*.bmp "$out"/*.yuy2
for layout in yuy2 i420; do
    case $layout in
        yuy2) pixfmt=yuyv422 ;;
        i420) pixfmt=yuv420p ;;
    esac
    movie=$out/demo-$layout-$size.avi
    if [ -f "$movie" ]; then
        echo "demo: reusing the $layout test video $movie"
        continue
    fi
    echo "demo: making a ${size} $layout test video of 60 frames"
    # Under another name until it is whole, so an interrupted run leaves none
    # that the next would take for finished.
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=$size:rate=30:duration=2" \
        -c:v rawvideo -pix_fmt "$pixfmt" -f avi "$movie.part"
    trust_index "$movie.part"
    mv "$movie.part" "$movie"
done

echo "demo: decoding through AVIFile with zodazi.dll (first runs start Wine)"
status=0
for arch in win32 win64; do
    for layout in yuy2 i420; do
        bash scripts/wine-run.sh "build/$arch/demo/avi_playback.exe" "build/$arch/zodazi.dll" \
            "$out/demo-$layout-$size.avi" "$out/$arch" || status=1
    done
done

for frame in "$out"/*.bmp; do
    [ -e "$frame" ] || continue
    image_convert "$frame" "${frame%.bmp}.png"
    rm "$frame"
done
for frame in "$out"/*.yuy2; do
    [ -e "$frame" ] || continue
    ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt yuyv422 -video_size "$size" -i "$frame" "${frame%.yuy2}.png"
    rm "$frame"
done
window_size=854x480
echo "demo: showing a ${window_size} movie with DrawDib and in the platform's playback window"
bash scripts/make-test-avis.sh "$out/window-media" build/native/tests/reference_frames \
    "yuy2:$window_size" "i420:$window_size"
for arch in win32 win64; do
    for mode in drawdib mciwnd; do
        bash scripts/check-playback.sh "$mode" "build/$arch/tests/wine/playback_window.exe" \
            "build/$arch/zodazi.dll" "$out/window-media" build/native/tests/screen_compare \
            "$out/windows/$arch-$mode" "yuy2:$window_size" "i420:$window_size" || status=1
    done
done
rm -rf "$out/window-media"
echo "demo: first frames and window screenshots written as PNG files under build/demo/:"
(cd "$out" && find . -name '*.png' | sort | sed 's|^\./|  |')
exit "$status"
