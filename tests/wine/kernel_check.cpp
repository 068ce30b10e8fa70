// The kernel checker's Windows main (kernel_check_core.h): the rows as the
// Windows toolchain built them, whose 32-bit code has forms of its own that
// the native tests never run. Every converter at every level, the levels
// this processor does not run named as not checked.
#include <cstdio>
#include <string>

#include "tests/kernel_check_core.h"

int main() {
    using namespace kernel_test;
    std::printf("kernel_check: processor runs up to %s\n", LevelName(zodazi::DetectCpuLevel()));
    int passed = 0, failed = 0;
    for (const zodazi::InputFormat& format : zodazi::InputFormats) {
        const Input input = format.layout;
        for (const LevelCase& c : LevelCasesOf(input)) {
            const char* level = LevelName(c.level);
            const std::string why = NotCheckedBecause(c.converter.kernel, c.level);
            if (!why.empty()) {
                std::printf("not checked %s %s: %s\n", c.converter.name, level, why.c_str());
                continue;
            }
            std::string failure = CheckInBounds(c);
            if (failure.empty() && !format.readsWholeFrame) failure = CheckSourceAmounts(c);
            if (failure.empty()) {
                ++passed;
                std::printf("ok %s %s\n", c.converter.name, level);
            } else {
                ++failed;
                std::printf("FAIL %s\n", failure.c_str());
            }
            std::fflush(stdout);
        }
    }
    for (const CpuLevel level : CpuLevels) {
        const std::string why = NotCheckedBecause(CopyKernel, level);
        if (!why.empty()) {
            std::printf("not checked CopyFrame %s: %s\n", LevelName(level), why.c_str());
            continue;
        }
        const std::string failure = CheckCopy(level);
        if (failure.empty()) {
            ++passed;
            std::printf("ok CopyFrame %s\n", LevelName(level));
        } else {
            ++failed;
            std::printf("FAIL %s\n", failure.c_str());
        }
        std::fflush(stdout);
    }
    std::printf("kernel_check: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
