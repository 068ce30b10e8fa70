#!/usr/bin/env bash
# make bench: builds the benchmark in its own optimised tree and runs it, then
# times both driver DLLs under Wine through ICDecompress on the same sizes,
# cold where the native run was, each on frames on a cache line and 16 and
# 32 bytes past one, and compares their frame rates with each other, with the
# limit (the fastest copy of each conversion's traffic) timed in the same
# programs, and with the native run's faster peer. The terminal gets a brief
# summary against the targets; every table goes to build/bench/native.md and
# build/bench/wine.md.
# Sizes whose calls each move half the last-level cache or more (3840x2160
# here) are timed cold: every route, the copies too, rotates through buffer
# sets several times the cache in all, so each call reads and writes memory.
#   BENCH_QUICK=1                    a short run (fewer, shorter rounds)
#   BENCH_SIZES=640x480,1920x1080    the frame sizes (width a multiple of 8, height even)
#   BENCH_REPS=N                     rounds per size
#   BENCH_WINE=0                     leave out the run under Wine
# Arguments are passed on to the native benchmark: --quick, --sizes=...,
# --reps=N, --check-only.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
cd "$zodazi_root"
tree=build/bench

log=$tree/build.log
# The builds' own lines go to the log, shown only when a build fails.
quietly() { "$@" >"$log" 2>&1 || { cat "$log"; fail "$* failed"; }; }

cmake --preset bench >/dev/null
ninja -C "$tree" -t query zodazi_bench >/dev/null 2>&1 ||
    fail "libyuv or swscale is missing, so the benchmark was not configured (make deps)"
quietly cmake --build --preset bench

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores"
case " $* " in *" --check-only "*) exec "$tree/bench/zodazi_bench" "$@" ;; esac
reference=$(mktemp)
results=$(mktemp)
trap 'rm -f "$reference" "$results"' EXIT
"$tree/bench/zodazi_bench" "$@" --reference="$reference" --details="$tree/native.md"
if [ "${BENCH_WINE:-1}" = 0 ]; then
    echo "every table of the native run: $tree/native.md"
    exit 0
fi

# Both DLLs, each with its own copy of the timing program, one after the
# other on the same frames.
for arch in win32 win64; do
    cmake --preset "$arch" >/dev/null
    quietly cmake --build --preset "$arch" --target icdecompress_bench
done
quietly bash scripts/wine-prefix.sh
# The native run's sizes, each with the buffer sets it rotated; rounds
# alternate the two DLLs, and the tables keep each one's best.
seconds=0.1 rounds=3
[ -n "${BENCH_QUICK:-}" ] && seconds=0.05 rounds=1
sizes=$(awk '!seen[$3]++ { printf "%s%s:%s", (n++ ? "," : ""), $3, $4 }' "$reference")
for round in $(seq "$rounds"); do
    for arch in win32 win64; do
        dll=$(wine_env "$zodazi_shared_prefix" && winepath -w "build/$arch/zodazi.dll")
        echo "timing the $arch DLL under Wine (round $round of $rounds)..." >&2
        bash scripts/wine-run.sh "build/$arch/bench/icdecompress/icdecompress_bench.exe" "$dll" "$sizes" "$seconds" \
            >>"$results"
    done
done
echo
awk -v details="$tree/wine.md" -f bench/wine_report.awk "$reference" "$results"
echo
echo "every table: $tree/native.md (native) and $tree/wine.md (under Wine);"
echo "what each target means: README.md, under Performance"
