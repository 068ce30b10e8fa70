// The frame walk the three YUY2 kernels share, and the row placement of their
// converters.
#pragma once

#include <cstdint>

#include "kernels/row_functions.h"

namespace zodazi {

// The source bytes a YUY2 converter takes: biSizeImage as the caller set it,
// where 0, or more than the frame holds, means the whole frame.
std::int32_t Yuy2SourceAmount(std::int32_t sourceSize, std::int32_t width, std::int32_t height);

// Converts rows of `rowBytes` source bytes until `sourceSize` bytes are
// consumed (a partial last row is converted whole); row r lands at
// firstRow + r * (outputRowBytes + rowAdjust).
void RunYuy2Kernel(Yuy2RowFn row, const std::uint8_t* source, std::uint8_t* firstRow,
                   std::int32_t sourceSize, std::int32_t rowBytes, std::int32_t outputRowBytes,
                   std::int32_t rowAdjust);

// Picture row 0 into the destination's last row, rows proceeding upward.
void Yuy2ConvertBottomUp(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source,
                         std::uint8_t* destination, std::int32_t sourceSize, std::int32_t width,
                         std::int32_t height);

// Rows in source order.
void Yuy2ConvertTopDown(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source,
                        std::uint8_t* destination, std::int32_t sourceSize, std::int32_t width,
                        std::int32_t height);

}  // namespace zodazi
