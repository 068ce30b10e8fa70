#!/usr/bin/env bash
# fuzz.sh SECONDS: builds the message-sequence fuzz target and the player's
# movie reader's with clang (libFuzzer, ASan, UBSan) in build/fuzz from its
# preset, replays the kept regression inputs, the seeds and the corpus so
# far, then fuzzes for SECONDS in total over the available cores, a quarter
# of them the movie reader, whose seeds are the player's hostile movies made
# small. Prints executions and coverage; non-zero when an input fails a
# check or crashes (the input is kept in build/fuzz/artifacts or
# build/fuzz/movie-artifacts).
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
seconds=${1:-60}
build="$zodazi_root/build/fuzz"
seeds="$build/seeds"
corpus="$build/corpus"
artifacts="$build/artifacts"
log="$build/fuzz.log"

mkdir -p "$build"
if ! (cd "$zodazi_root" && cmake --preset fuzz && cmake --build --preset fuzz) >"$build/build.log" 2>&1; then
    cat "$build/build.log"
    fail "the build failed"
fi

movie_seconds=$((seconds / 4))
seconds=$((seconds - movie_seconds))
rm -rf "$seeds"
# The seeds' pairs and levels are the driver's own.
"$build/fuzz/zodazi_fuzz_replay" --table >"$build/table.txt"
python3 "$zodazi_root/fuzz/make_seeds.py" "$seeds" "$build/table.txt"
mkdir -p "$corpus" "$artifacts"
"$build/fuzz/zodazi_fuzz_replay" "$seeds" "$corpus"

# One worker a core, at most eight: CI may have two, a workstation many.
cores=$(nproc 2>/dev/null || echo 2)
workers=$((cores < 8 ? cores : 8))
echo "fuzz: $workers workers for ${seconds}s"
status=0
"$build/fuzz/zodazi_fuzz" -fork="$workers" -max_total_time="$seconds" -max_len=2048 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "$corpus" "$seeds" >"$log" 2>&1 || status=$?

# Fork mode's progress lines: "#<executions>: cov: <edges> ft: <features> corp: <inputs> ...".
last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || true)
if [ -n "$last" ]; then
    echo "$last" | awk '{ sub(/^#/, "", $1); sub(/:$/, "", $1);
        print "fuzz: " $1 " executions, coverage " $3 " edges, " $5 " features, corpus " $7 " inputs" }'
fi
if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    fail "failed (exit $status); inputs kept in $artifacts;" \
        "build/fuzz/fuzz/zodazi_fuzz_replay -v <input> replays one, printing each message"
fi

# The movie reader: the hostile movies of the player's tests, made from
# clips of 8x4 pixels so that each is a few KiB.
movie_seeds=$build/movie-seeds movie_corpus=$build/movie-corpus movie_artifacts=$build/movie-artifacts
rm -rf "$movie_seeds"
mkdir -p "$movie_seeds" "$movie_corpus" "$movie_artifacts"
for clip in yuy2:yuyv422 i420:yuv420p; do
    ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=8x4:rate=10:duration=0.5 -c:v rawvideo \
        -pix_fmt "${clip#*:}" "$build/${clip%:*}-8x4.avi"
done
python3 "$zodazi_root/tests/wine/make-hostile-movies.py" "$movie_seeds" "$build/yuy2-8x4.avi" "$build/i420-8x4.avi" \
    --seeds
rm "$movie_seeds/cases.txt"
movie_log=$build/movie-fuzz.log
status=0
"$build/fuzz/zodazi_movie_fuzz" -runs=0 "$movie_seeds" "$movie_corpus" >"$movie_log" 2>&1 &&
    "$build/fuzz/zodazi_movie_fuzz" -fork="$workers" -max_total_time="$movie_seconds" -max_len=16384 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$movie_artifacts/" "$movie_corpus" "$movie_seeds" >>"$movie_log" 2>&1 ||
    status=$?
last=$(grep -E '^#[0-9]+: cov:' "$movie_log" | tail -n 1 || true)
if [ -n "$last" ]; then
    echo "$last" | awk '{ sub(/^#/, "", $1); sub(/:$/, "", $1);
        print "fuzz: movie reader: " $1 " executions, coverage " $3 " edges, corpus " $7 " inputs" }'
fi
if [ "$status" -ne 0 ]; then
    tail -n 60 "$movie_log"
    fail "the movie reader failed (exit $status); inputs kept in $movie_artifacts;" \
        "build/fuzz/fuzz/zodazi_movie_fuzz <input> replays one"
fi
echo "fuzz: no failure"
