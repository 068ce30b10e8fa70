// The kernel checker's native main (kernel_check_core.h): one test per
// converter and level, so that ctest checks the levels side by side. A
// level this processor does not run is reported as skipped, with why.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/kernel_check_core.h"

namespace kernel_test {

// Names the converter and level, not their bytes, in parameterised test names.
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.converter.name << " " << LevelName(c.level); }

namespace {

std::string CaseName(const ::testing::TestParamInfo<LevelCase>& info) {
    return std::string(info.param.converter.name) + "_" + LevelName(info.param.level);
}

#define SKIP_UNLESS_CHECKED(c)                                                                         \
    if (const std::string why = NotCheckedBecause((c).converter.kernel, (c).level); !why.empty())      \
    GTEST_SKIP() << LevelName((c).level) << " not checked: " << why

class CheckKernels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(CheckKernels, EveryVariantMatchesScalarInBounds) {
    SKIP_UNLESS_CHECKED(GetParam());
    EXPECT_EQ(CheckInBounds(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Table, CheckKernels, ::testing::ValuesIn(EveryLevelCase()), CaseName);

class SourceAmount : public ::testing::TestWithParam<LevelCase> {};

TEST_P(SourceAmount, ReadsNoMoreThanTheAmount) {
    SKIP_UNLESS_CHECKED(GetParam());
    EXPECT_EQ(CheckSourceAmounts(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Table, SourceAmount, ::testing::ValuesIn(SourceAmountCases()), CaseName);

class Yuy2Copy : public ::testing::TestWithParam<LevelParam> {};

TEST_P(Yuy2Copy, CopiesExactlyTheAmount) {
    const CpuLevel level = GetParam().level;
    if (const std::string why = NotCheckedBecause(CopyKernel, level); !why.empty())
        GTEST_SKIP() << LevelName(level) << " not checked: " << why;
    EXPECT_EQ(CheckCopy(level), "");
}

INSTANTIATE_TEST_SUITE_P(Yuy2, Yuy2Copy, ::testing::ValuesIn(LevelParams()),
                         [](const auto& info) { return std::string(LevelName(info.param.level)); });

}  // namespace
}  // namespace kernel_test
