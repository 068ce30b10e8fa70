/*
 * Prints report lines, cutting an 80-character text to its first 76 plus three dots.
 */
#include "check/report_line.h"

#include <cstdio>

namespace check {

void PrintLine(const std::string& text) {
    const std::string line = text.size() <= LineWidth ? text : text.substr(0, LineWidth - 3) + "...";
    std::printf("%s\n", line.c_str());
}

}  // namespace check
