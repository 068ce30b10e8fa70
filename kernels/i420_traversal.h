// The frame walk the two I420 kernels share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/row_functions.h"

namespace zodazi {

// A kernel's working state for one frame: where the planes lie and how the
// output advances from one row pair to the next.
struct I420WalkState {
    const std::uint8_t* source;
    std::uint8_t* firstRow;
    std::int32_t width;
    std::int32_t lumaSize;
    std::int32_t chromaSize;
    std::int32_t rowPitch;
    std::int32_t lumaPairAdvance;
    std::int32_t outputPairAdvance;
};

// Converts the frame row pair by row pair. Width and height are read from
// their low 16 bits, sign-extended; `pairStep` is the byte distance from the
// output of image row 2k to that of row 2k + 2.
void RunI420Kernel(I420RowPairFn rowPair, I420WalkState& state, const std::uint8_t* source,
                   std::uint8_t* firstRow, std::int32_t width, std::int32_t height, std::int32_t pairStep,
                   int outputPixelBytes);

}  // namespace zodazi
