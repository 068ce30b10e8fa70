/*
 * Walks a YUY2 frame through a row function supplied by the caller, knowing only the output's
 * pixel size. The two converters limit the byte count to what the frame holds, then choose the
 * first output row and the sign of the stride, and RunYuy2Kernel does the walking. Width must be
 * nonzero, because the source row size is used as a divisor.
 */
#include "kernels/yuy2_traversal.h"

#include "kernels/bitmap_rows.h"

namespace zodazi {

std::int32_t Yuy2SourceAmount(std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    // Widened before negating, because the most negative 32-bit height has no positive 32-bit
    // counterpart.
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    const std::int64_t frame = 2 * static_cast<std::int64_t>(width) * rows;
    const std::uint32_t asked = static_cast<std::uint32_t>(sourceSize);
    // For 320x240 the frame is 153600 bytes; a sourceSize of -1 reads as 4294967295 and so gives
    // 153600 too.
    if (asked == 0 || asked > frame) return static_cast<std::int32_t>(frame);
    return sourceSize;
}

void RunYuy2Kernel(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source, std::uint8_t* firstRow,
                   std::int32_t sourceAmount, std::int32_t width, std::ptrdiff_t outputStride) {
    const std::int32_t rowBytes = 2 * width;
    const std::int32_t wholeRows = sourceAmount / rowBytes;
    std::uint8_t* output = firstRow;
    for (std::int32_t r = 0; r < wholeRows; ++r, source += rowBytes, output += outputStride) {
        row(source, output, width);
        ClearRowPadding(output, outputPixelBytes, width);
    }
    // Four source bytes make one pair of pixels.
    const int partialPixels = 2 * (sourceAmount % rowBytes / 4);
    // With width 4 and 22 source bytes, two 8-byte rows are whole and 6 bytes remain: one pair is
    // converted and the last 2 bytes are ignored.
    if (partialPixels != 0) row(source, output, partialPixels);
}

void Yuy2ConvertBottomUp(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source,
                         std::uint8_t* destination, std::int32_t sourceSize, std::int32_t width,
                         std::int32_t height) {
    const std::ptrdiff_t stride = OutputStride(outputPixelBytes, width);
    // Picture row r lands at stride * (height - 1 - r), so height must be positive here for the
    // rows to stay inside the destination.
    RunYuy2Kernel(row, outputPixelBytes, source, destination + stride * (height - 1),
                  Yuy2SourceAmount(sourceSize, width, height), width, -stride);
}

void Yuy2ConvertTopDown(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source,
                        std::uint8_t* destination, std::int32_t sourceSize, std::int32_t width,
                        std::int32_t height) {
    RunYuy2Kernel(row, outputPixelBytes, source, destination, Yuy2SourceAmount(sourceSize, width, height), width,
                  OutputStride(outputPixelBytes, width));
}

}  // namespace zodazi
