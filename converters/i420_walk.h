// The frame walk of the I420 converters, whatever their output, and the
// record it reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "converters/bitmap_rows.h"
#include "kernels/row_functions.h"

namespace zodazi {

// A frame's working state: where the planes lie and how the walk advances
// from one row pair to the next. The walk reads the frame through it, so a
// record shared by calls needs the calls serialised.
struct I420WalkState {
    const std::uint8_t* source;
    std::uint8_t* firstRow;
    std::int32_t width;
    std::int32_t lumaSize;
    std::int32_t chromaSize;
    std::ptrdiff_t rowPitch;  // picture row r + 1 lies this far from row r
    std::int32_t lumaPairAdvance;
};

// The record for one frame. Width and height are read from their low 16
// bits, sign-extended, and the plane sizes formed from them in 32 bits.
I420WalkState I420WalkStateOf(const std::uint8_t* source, OutputRows output, std::int32_t width,
                              std::int32_t height);

// Converts the frame that `state` describes row pair by row pair, each
// output row followed by its zeroed padding.
void WalkI420Frame(I420RowPairFn rowPair, int outputPixelBytes, const I420WalkState& state);

}  // namespace zodazi
