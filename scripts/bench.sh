#!/bin/sh
# make bench: builds the benchmark in its own optimised tree and runs it.
# Sizes whose calls each move half the last-level cache or more (3840x2160
# here) are timed cold: every route, memcpy too, rotates through buffer sets
# several times the cache in all, so each call reads and writes memory.
#   BENCH_QUICK=1                    a short run (fewer, shorter rounds)
#   BENCH_SIZES=640x480,1920x1080    the frame sizes (width a multiple of 8, height even)
#   BENCH_REPS=N                     rounds per size
# Arguments are passed on: --quick, --sizes=..., --reps=N, --check-only.
set -eu
cd "$(dirname "$0")/.."
tree=build/bench

cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if ! ninja -C "$tree" -t query zodazi_bench >/dev/null 2>&1; then
    echo "bench: libyuv or swscale is missing, so the benchmark was not configured (make deps)" >&2
    exit 1
fi
cmake --build "$tree" --target zodazi_bench

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores"
exec "$tree/bench/zodazi_bench" "$@"
