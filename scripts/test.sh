#!/usr/bin/env bash
# make test: builds every tree from its preset, runs shellcheck over the
# scripts, each tree's tests and a fuzzing run, then prints one line for each
# and fails if any failed. A failure does not stop the others.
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
summary=()
failed=()
# Test counts over every tree, for one closing line that CI can read.
tests_passed=0
tests_failed=0
declare -A built

# result NAME passed|failed|skipped DETAIL
result() {
    local verdict=$2
    [ "$verdict" != failed ] || { verdict=FAILED; failed+=("$1"); }
    summary+=("$(printf '%-7s %-8s %s' "$1" "$verdict" "$3")")
}

mkdir -p "$logs"
# Both prefixes are made or checked while the trees build.
{ bash scripts/wine-prefix.sh --check && bash scripts/wine-prefix.sh --check "$zodazi_isolated_prefix"; } \
    >"$logs/wineprefix.log" 2>&1 &
prefixes=$!

for tree in "${trees[@]}"; do
    built[$tree]=0
    if cmake --preset "$tree" && cmake --build --preset "$tree" -j "$jobs"; then
        built[$tree]=1
    fi
done

echo "test: shellcheck over scripts/"
if shellcheck scripts/*.sh; then
    result lint passed "shellcheck clean over scripts/"
else
    result lint failed "shellcheck found faults in scripts/ (above)"
fi

prefix_status=0
wait "$prefixes" || prefix_status=$?
cat "$logs/wineprefix.log"

for tree in "${trees[@]}"; do
    log=$logs/$tree.log
    if [ "${built[$tree]}" != 1 ]; then
        result "$tree" failed "the build failed (above)"
        continue
    fi
    if [[ $tree == win* ]] && [ "$prefix_status" != 0 ]; then
        result "$tree" failed "no working Wine prefix: $(tail -n 1 "$logs/wineprefix.log")"
        continue
    fi
    ctest_status=0
    ctest --preset "$tree" -j "$jobs" 2>&1 | tee "$log" || ctest_status=$?
    read -r tree_failed tree_total < <(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\1 \2/p' "$log") ||
        { tree_failed=0; tree_total=0; }
    tests_passed=$((tests_passed + tree_total - tree_failed))
    tests_failed=$((tests_failed + tree_failed))
    if [ "$ctest_status" = 0 ]; then
        result "$tree" passed "$(sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1 tests/p' "$log")"
    else
        # ctest's own summary: "94% tests passed, 1 tests failed out of 18",
        # then "The following tests FAILED:" and one "<n> - <name> (<why>)" each.
        counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\1 of \2 failed/p' "$log")
        names=$(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$log" |
            paste -sd ' ')
        result "$tree" failed "${counts:-ctest failed}${names:+: $names}"
    fi
done

if [ "$fuzz_seconds" = 0 ]; then
    result fuzz skipped "FUZZ_SECONDS=0"
elif bash scripts/fuzz.sh "$fuzz_seconds" 2>&1 | tee "$logs/fuzz.log"; then
    result fuzz passed "${fuzz_seconds} s, $(sed -n 's/^fuzz: \([0-9]* executions\).*/\1/p' "$logs/fuzz.log")"
else
    result fuzz failed "an input failed or the build broke (above; inputs kept in build/fuzz/artifacts)"
fi

echo
echo "test summary (logs in $logs/):"
printf '  %s\n' "${summary[@]}"
if [ "${#failed[@]}" -gt 0 ]; then
    echo "make test: FAILED: ${failed[*]}"
    echo "tests: $tests_passed passed, $tests_failed failed"
    exit 1
fi
echo "make test: passed"
echo "tests: $tests_passed passed, $tests_failed failed"
