#!/usr/bin/env bash
# make play's words over the player's own: the player's refusal of a frame
# number past the movie, through make play's knob_words, names the FRAMES
# knob and shows no usage; its lines for OUTPUT=all become one row of
# make play's table each, with the frames and the rate.
# Usage: check-play-words.sh zodazi_play.exe zodazi.dll movie.avi scratch-folder
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"
player=$1 dll=$2 movie=$3 out=$4
rm -rf "$out"
mkdir -p "$out"
wine_env "$zodazi_shared_prefix"
wine_prefix reuse

status=0
wine_lines "$player" "$dll" "$movie" "$out/" --frames 1,middle,99 | knob_words 1,middle,99 proposed >"$out/frames.log" ||
    status=$?
cat "$out/frames.log"
[ "$status" = 2 ] || fail "FRAMES=1,middle,99: the player's exit $status, not 2"
grep -qE '^play: FRAMES=1,middle,99: "99" is no frame of this movie \(0 to [0-9]+\)$' "$out/frames.log" ||
    fail "FRAMES=1,middle,99: not named by its knob"
! grep -q usage "$out/frames.log" || fail "FRAMES=1,middle,99: the player's usage shown"

# The table labels a column by the architecture in its log's name.
wine_lines "$player" "$dll" "$movie" "$out/" --frames none --output all >"$out/win64.log"
cat "$out/win64.log"
(cd "$out" && conversion_table win64.log) >"$out/table.txt"
cat "$out/table.txt"
lines=$(grep -c ' -> .*: [0-9]* of [0-9]* frames' "$out/win64.log")
[ "$lines" -gt 1 ] || fail "OUTPUT=all: the player reported $lines conversions"
rows=$(grep -cE '^  [^ ]+ -> .* [0-9]+ of [0-9]+ +[0-9]+$' "$out/table.txt")
[ "$rows" = "$lines" ] || fail "OUTPUT=all: $rows rows in the table for $lines conversions"
echo "check-play-words: passed"
