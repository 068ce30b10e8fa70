// The checks of the Windows test programs, which run under Wine without a
// test framework: a failed check prints where it is, the case it belongs to
// and both values, and the program's exit code says whether any failed.
#pragma once

#include <string>

namespace winetest {

// Names the case that the following failures belong to.
void SetCase(const std::string& name);

void ReportFailure(const char* file, int line, const std::string& what);

// Prints a summary; 0 when no check failed, 1 otherwise.
int Finish(const char* program);

}  // namespace winetest

#define WT_CHECK(condition)                                                         \
    do {                                                                            \
        if (!(condition)) winetest::ReportFailure(__FILE__, __LINE__, #condition);  \
    } while (0)

#define WT_CHECK_EQ(actual, expected)                                                              \
    do {                                                                                           \
        const long long wtActual = static_cast<long long>(actual);                                 \
        const long long wtExpected = static_cast<long long>(expected);                             \
        if (wtActual != wtExpected)                                                                \
            winetest::ReportFailure(__FILE__, __LINE__,                                            \
                                    std::string(#actual " is ") + std::to_string(wtActual) +       \
                                        ", expected " #expected " = " + std::to_string(wtExpected)); \
    } while (0)
