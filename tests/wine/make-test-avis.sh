#!/usr/bin/env bash
# Makes the AVI files the AVIFile client tests decode, with what each must
# decode to: for every <layout>:<W>x<H> given, ffmpeg writes a short
# uncompressed AVI of its moving colour test picture, the raw frames it
# holds, and its own BT.601 limited-range RGB24 conversion of them; the
# native scalar reference converts the same raw frames.
# Usage: make-test-avis.sh <out dir> <reference_frames tool> <yuy2|i420>:<W>x<H>...
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"
out=$1
tool=$2
shift 2
[ -n "$tool" ] || fail "no reference tool given: configure this tree with ZODAZI_REFERENCE_FRAMES" \
    "set to a native tree's tests/reference_frames (the win32 and win64 presets do)"
[ -x "$tool" ] || fail "no reference tool at $tool: build the native tree first (make native)"
# Every layout the driver reads is among the clips.
for layout in $("$tool" --layouts); do
    case " $* " in
        *" $layout:"*) ;;
        *) fail "no clip of the driver's layout $layout: give it one in the test's list of media" ;;
    esac
done
mkdir -p "$out"
for clip in "$@"; do
    layout=${clip%%:*}
    size=${clip#*:}
    width=${size%x*}
    height=${size#*x}
    # ffmpeg's name of the layout and its outputs, from the driver's table.
    pixfmt=$("$tool" --ffmpeg-format "$layout") || fail "unknown layout in $clip"
    outputs=$("$tool" --outputs "$layout")
    stem=$out/$layout-$size
    # Five frames at 10 per second.
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=$size:rate=10:duration=0.5" \
        -c:v rawvideo -pix_fmt "$pixfmt" "$stem.avi"
    # The stream copied out unchanged: exactly the bytes the AVI holds.
    ffmpeg -nostdin -v error -y -i "$stem.avi" -c:v copy -f rawvideo "$stem.yuv"
    ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt "$pixfmt" -video_size "$size" -i "$stem.yuv" \
        -vf scale=in_range=tv:out_range=pc:in_color_matrix=bt601 -pix_fmt bgr24 -f rawvideo "$stem.ffmpeg.bgr24"
    for output in $outputs; do
        "$tool" "$layout" "$width" "$height" "$stem.yuv" "$output" "$stem.$output"
    done
done
