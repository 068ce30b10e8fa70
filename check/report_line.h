// Lines of the check's report, which a double-clicked program shows in an
// 80-column console.
#pragma once

#include <string>

namespace check {

// The widest line: the console moves to the next row after writing its
// 80th column, so an 80-character line and its newline take two rows.
inline constexpr std::size_t LineWidth = 79;

// Prints the text as one line, cut to LineWidth with "..." when longer (a
// decompressor's description and file name can be long).
void PrintLine(const std::string& text);

}  // namespace check
