/*
 * Keeps one case name and one failure count for the whole program; failures are printed as they
 * come without stopping it, and the count decides the exit code.
 */
#include "tests/wine/wine_test_check.h"

#include <cstdio>

namespace winetest {

namespace {

std::string currentCase;
int failures = 0;

}  // namespace

void SetCase(const std::string& name) { currentCase = name; }

void ReportFailure(const char* file, int line, const std::string& what) {
    ++failures;
    std::printf("%s:%d: [%s] %s\n", file, line, currentCase.c_str(), what.c_str());
    // Flushed at once so that the message survives a later crash.
    std::fflush(stdout);
}

int Finish(const char* program) {
    if (failures == 0) {
        std::printf("%s: all checks passed\n", program);
        return 0;
    }
    std::printf("%s: %d checks failed\n", program, failures);
    return 1;
}

}  // namespace winetest
