// Frames built into the program, decoded through an open decompressor and
// compared byte for byte with what the project's scalar rows make of them:
// the rows every other level must match.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converters/conversion_table.h"
#include "platform/win_types.h"

namespace check {

struct FrameSize {
    LONG width, rows;
};

// 262 pixels leave a tail after every vector step and 6 rows an odd number
// of I420 chroma rows; 1920x1080 is a frame players commonly show.
inline constexpr FrameSize CheckedSizes[] = {{262, 6}, {1920, 1080}};

// Pseudo-random bytes, the same in every build, so that every value of
// every sample occurs.
std::vector<std::uint8_t> BuiltInFrame(zodazi::InputLayout input, FrameSize size);

// "" when every checked size decoded right; otherwise what went wrong.
std::string CheckConversion(HIC codec, const zodazi::Conversion& conversion);

}  // namespace check
