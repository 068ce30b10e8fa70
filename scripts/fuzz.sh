#!/usr/bin/env bash
# fuzz.sh SECONDS: builds the message-sequence fuzz target with clang
# (libFuzzer, ASan, UBSan) in build/fuzz from its preset, replays the kept
# regression inputs, the seeds and the corpus so far, then fuzzes for SECONDS
# in total over the available cores. Prints executions and coverage; non-zero when an
# input fails a check or crashes (the input is kept in build/fuzz/artifacts).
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
echo "fuzz: no failure"
