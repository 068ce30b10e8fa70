// The frame walk of the YUY2 converters, whatever their output.
#pragma once

#include <cstdint>

#include "converters/bitmap_rows.h"
#include "kernels/row_functions.h"

namespace zodazi {

// The source bytes a YUY2 converter takes: biSizeImage read as unsigned,
// where 0, or more than the frame holds, means the whole frame.
std::int32_t Yuy2SourceAmount(std::int32_t sourceSize, std::int32_t width, std::int32_t height);

// Converts the whole rows that `sourceAmount` bytes hold, each followed by
// its zeroed padding, and of a partial last row only its whole pixel pairs
// (that row's padding and every later row are left alone), so that no byte
// at or past source + sourceAmount is read.
void WalkYuy2Frame(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source, OutputRows output,
                   std::int32_t sourceAmount, std::int32_t width);

}  // namespace zodazi
