#!/usr/bin/env bash
# make test: builds every tree from its preset, runs shellcheck, each tree's
# tests, the README's examples and a fuzzing run: one line a step, with its time and its result,
# each step's output in build/test-logs/ (printed when the step fails). A
# failure does not stop the other steps; the last lines name the failed
# steps and count the tests.
#   JOBS=N           parallel jobs (default: the number of cores)
#   FUZZ_SECONDS=N   length of the fuzzing run (default 60; 0 skips it)
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
cd "$zodazi_root"
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-60}
logs=build/test-logs
trees=(native tsan asan win32 win64)
failed=()
# Test counts over every tree, for one closing line that CI can read.
tests_passed=0
tests_failed=0
declare -A built
started=$SECONDS

build_tree() {
    cmake --preset "$1"
    cmake --build --preset "$1" -j "$jobs"
    echo "built build/$1"
}

make_prefixes() {
    bash scripts/wine-prefix.sh --check
    bash scripts/wine-prefix.sh --check "$zodazi_isolated_prefix"
    echo "build/wineprefix and build/wineprefix-isolated start"
}

# ctest's summary: "94% tests passed, 1 tests failed out of 18", then "The
# following tests FAILED:" and one "<n> - <name> (<why>)" each.
ctest_counts() {
    sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\1 \2/p' "$1"
}

run_tests() {
    local status=0 names tree_failed tree_total
    ctest --preset "$1" -j "$jobs" || status=$?
    read -r tree_failed tree_total < <(ctest_counts "$logs/$1-tests.log") || { tree_failed=0; tree_total=0; }
    if [ "$status" = 0 ]; then
        echo "$tree_total passed"
        return 0
    fi
    names=$(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' \
        "$logs/$1-tests.log" | paste -sd ' ')
    echo "${tree_failed:-?} of ${tree_total:-?} failed${names:+: $names}"
    return 1
}

fuzz() {
    bash scripts/fuzz.sh "$fuzz_seconds"
    echo "$fuzz_seconds s, $(sed -n 's/^fuzz: \([0-9]* executions\).*/\1/p' "$logs/fuzz.log")," \
        "$(sed -n 's/^fuzz: movie reader: \([0-9]* executions\).*/\1/p' "$logs/fuzz.log") of the movie reader, no failure"
}

# skipped LABEL WHY: the line of a step that does not run.
skipped() {
    printf '  %-18s %9s  skipped: %s\n' "$1" - "$2"
}

# record NAME STATUS
record() {
    [ "$2" = 0 ] || failed+=("$1")
}

mkdir -p "$logs"
echo "make test: each step's output in $logs/"
# Errexit off: a failed step is recorded, and the next one runs.
set +e
# Both prefixes are made or checked while the trees build; their line
# comes when they are needed.
step "$logs/wine-prefixes.log" "Wine prefixes" make_prefixes >"$logs/wine-prefixes.line" &
prefixes=$!

for tree in "${trees[@]}"; do
    step "$logs/$tree-build.log" "$tree build" build_tree "$tree"
    built[$tree]=$?
    record "$tree build" "${built[$tree]}"
done

step "$logs/shellcheck.log" shellcheck bash scripts/lint.sh
record shellcheck $?

wait "$prefixes"
prefix_status=$?
cat "$logs/wine-prefixes.line"
record "Wine prefixes" "$prefix_status"

for tree in "${trees[@]}"; do
    if [ "${built[$tree]}" != 0 ]; then
        skipped "$tree tests" "the build failed"
        continue
    fi
    if [[ $tree == win* ]] && [ "$prefix_status" != 0 ]; then
        skipped "$tree tests" "no working Wine prefix"
        continue
    fi
    step "$logs/$tree-tests.log" "$tree tests" run_tests "$tree"
    record "$tree tests" $?
    read -r tree_failed tree_total < <(ctest_counts "$logs/$tree-tests.log") || { tree_failed=0; tree_total=0; }
    tests_passed=$((tests_passed + tree_total - tree_failed))
    tests_failed=$((tests_failed + tree_failed))
done

if [ "${built[win32]}${built[win64]}" != 00 ] || [ "$prefix_status" != 0 ]; then
    skipped "README examples" "they need both Windows trees and the Wine prefixes"
else
    step "$logs/readme-examples.log" "README examples" bash tests/check-readme-examples.sh
    record "README examples" $?
fi

if [ "$fuzz_seconds" = 0 ]; then
    skipped fuzz "FUZZ_SECONDS=0"
else
    step "$logs/fuzz.log" fuzz fuzz
    record fuzz $?
fi
set -e

minutes=$(((SECONDS - started) / 60)) seconds=$(((SECONDS - started) % 60))
if [ "${#failed[@]}" -gt 0 ]; then
    echo "make test: FAILED after $minutes min $seconds s: $(printf '%s, ' "${failed[@]}" | sed 's/, $//')"
    echo "tests: $tests_passed passed, $tests_failed failed"
    exit 1
fi
echo "make test: passed in $minutes min $seconds s"
echo "tests: $tests_passed passed, $tests_failed failed"
