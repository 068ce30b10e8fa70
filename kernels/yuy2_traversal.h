// The frame walk the three YUY2 kernels share, and the row placement of their
// converters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/row_functions.h"

namespace zodazi {

// The source bytes a YUY2 converter takes: biSizeImage read as unsigned,
// where 0, or more than the frame holds, means the whole frame.
std::int32_t Yuy2SourceAmount(std::int32_t sourceSize, std::int32_t width, std::int32_t height);

// Converts the whole rows that `sourceAmount` bytes hold, each followed by
// its zeroed padding, and of a partial last row only its whole pixel pairs
// (that row's padding and every later row are left alone), so that no byte
// at or past source + sourceAmount is read. Picture row r lands at
// firstRow + r * outputStride.
void RunYuy2Kernel(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source, std::uint8_t* firstRow,
                   std::int32_t sourceAmount, std::int32_t width, std::ptrdiff_t outputStride);

// Picture row 0 into the destination's last row, rows proceeding upward.
void Yuy2ConvertBottomUp(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source,
                         std::uint8_t* destination, std::int32_t sourceSize, std::int32_t width,
                         std::int32_t height);

// Rows in source order.
void Yuy2ConvertTopDown(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source,
                        std::uint8_t* destination, std::int32_t sourceSize, std::int32_t width,
                        std::int32_t height);

}  // namespace zodazi
