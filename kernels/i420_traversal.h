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
    std::ptrdiff_t rowPitch;
    std::int32_t lumaPairAdvance;
};

// Converts the frame row pair by row pair, each output row followed by its
// zeroed padding. Width and height are read from their low 16 bits,
// sign-extended; picture row r lands at firstRow + r * outputStride.
void RunI420Kernel(I420RowPairFn rowPair, int outputPixelBytes, I420WalkState& state, const std::uint8_t* source,
                   std::uint8_t* firstRow, std::int32_t width, std::int32_t height, std::ptrdiff_t outputStride);

}  // namespace zodazi
