// The frame walk the two I420 kernels share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/row_functions.h"

namespace zodazi {

// A kernel's working state for one frame: where the planes lie and how the
// walk advances from one row pair to the next. The walk reads the frame
// through it, so a record shared by calls needs the calls serialised.
struct I420WalkState {
    const std::uint8_t* source;
    std::uint8_t* firstRow;
    std::int32_t width;
    std::int32_t lumaSize;
    std::int32_t chromaSize;
    std::int32_t rowPitch;
    std::int32_t lumaPairAdvance;
};

// Converts the frame row pair by row pair. Width and height are read from
// their low 16 bits, sign-extended; `pairStep` is the byte distance from the
// output of image row 2k to that of row 2k + 2.
void RunI420Kernel(I420RowPairFn rowPair, I420WalkState& state, const std::uint8_t* source,
                   std::uint8_t* firstRow, std::int32_t width, std::int32_t height, std::int32_t pairStep);

}  // namespace zodazi
