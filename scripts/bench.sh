#!/usr/bin/env bash
# make bench: builds the benchmark in its own optimised tree and runs it, then
# times both driver DLLs under Wine through ICDecompress on the same frames
# and prints the 32-bit DLL's frame rate against the 64-bit one's.
# Sizes whose calls each move half the last-level cache or more (3840x2160
# here) are timed cold: every route, memcpy too, rotates through buffer sets
# several times the cache in all, so each call reads and writes memory.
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

cmake --preset bench >/dev/null
ninja -C "$tree" -t query zodazi_bench >/dev/null 2>&1 ||
    fail "libyuv or swscale is missing, so the benchmark was not configured (make deps)"
cmake --build --preset bench

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores"
"$tree/bench/zodazi_bench" "$@"
case " $* " in *" --check-only "*) exit 0 ;; esac
[ "${BENCH_WINE:-1}" = 0 ] && exit 0

# Both DLLs, each with its own copy of the timing program, one after the
# other on the same frames.
for arch in win32 win64; do
    cmake --preset "$arch" >/dev/null
    cmake --build --preset "$arch" --target icdecompress_bench >/dev/null
done
bash scripts/wine-prefix.sh
seconds=0.25
[ -n "${BENCH_QUICK:-}" ] && seconds=0.05
sizes=${BENCH_SIZES:-640x480,1920x1080}
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for arch in win32 win64; do
    dll=$(wine_env "$zodazi_shared_prefix" && winepath -w "build/$arch/zodazi.dll")
    echo "timing the $arch DLL under Wine..." >&2
    bash scripts/wine-run.sh "build/$arch/bench/icdecompress/icdecompress_bench.exe" "$dll" "$sizes" "$seconds" \
        >>"$results"
done
echo
echo "### Both DLLs under Wine through ICDecompress (fps; win32 / win64 above 0.90 is within 10%)"
echo
awk '
    { key = $2 " | " $3 " | " $4; fps[$1, key] = $5; if (!(key in seen)) { seen[key] = 1; order[n++] = key } }
    END {
        print "| conversion | orientation | size | win32 fps | win64 fps | win32 / win64 |"
        print "|---|---|---|---|---|---|"
        for (i = 0; i < n; i++) {
            k = order[i]; a = fps["win32", k]; b = fps["win64", k]
            printf "| %s | %s | %s | %.2f |\n", k, a, b, (b > 0 ? a / b : 0)
        }
    }' "$results"
