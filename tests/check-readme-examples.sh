#!/usr/bin/env bash
# Runs the README's examples as printed: each block marked "# example: ..."
# line by line in a shell in the project's root, and checks what the README
# says of them. For a block that plays a movie: its frames, the first,
# middle and last, written as PNG files under build/play/<movie>/ by both
# architectures.
set -euo pipefail
# shellcheck source=SCRIPTDIR/../scripts/lib.sh
source "$(dirname "$0")/../scripts/lib.sh"
cd "$zodazi_root"

blocks=$(marked_blocks '# example: ' README.md)
[ -n "$blocks" ] || fail "the README marks no examples"

ran=0
while IFS=$'\t' read -r -a lines -u 3; do
    echo "check-readme-examples: ${lines[0]}"
    for line in "${lines[@]:1}"; do
        echo "check-readme-examples: \$ $line"
        # Headless, as the tests are, unless ZODAZI_WINE_DISPLAY says otherwise.
        env -u DISPLAY bash -c "$line" || fail "the example failed: $line"
        if [[ $line =~ ^make\ play\ MOVIE=([^ ]*)$ ]]; then
            movie=${BASH_REMATCH[1]}
            frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
                -of csv=p=0 "$movie")
            for arch in win32 win64; do
                for frame in 0 $((frames / 2)) $((frames - 1)); do
                    png=$(printf 'build/play/%s/%s-frame-%04d.png' "$(basename "$movie" .avi)" "$arch" "$frame")
                    [ -s "$png" ] || fail "$line wrote no $png"
                done
            done
        fi
    done
    ran=$((ran + 1))
done 3<<<"$blocks"
echo "$ran README example(s) ran as printed"
