/*
 * Bounds the source bytes of a YUY2 frame, then converts as many rows as they fill. The walk
 * trusts sourceAmount as its limit, so it has to come from Yuy2SourceAmount or be bounded
 * likewise.
 */
#include "converters/yuy2_walk.h"

#include "kernels/streamed_stores.h"

namespace zodazi {

std::int32_t Yuy2SourceAmount(std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    const std::int64_t frame = 2 * static_cast<std::int64_t>(width) * rows;
    const std::uint32_t asked = static_cast<std::uint32_t>(sourceSize);
    if (asked == 0 || asked > frame) return static_cast<std::int32_t>(frame);
    return sourceSize;
}

void WalkYuy2Frame(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source, OutputRows output,
                   std::int32_t sourceAmount, std::int32_t width) {
    const std::int32_t rowBytes = 2 * width;
    const std::int32_t wholeRows = sourceAmount / rowBytes;
    std::uint8_t* out = output.firstRow;
    for (std::int32_t r = 0; r < wholeRows; ++r, source += rowBytes, out += output.stride) {
        row(source, out, width);
        ClearRowPadding(out, outputPixelBytes, width);
    }
    // Four source bytes make one pair of pixels.
    const int partialPixels = 2 * (sourceAmount % rowBytes / 4);
    // The loop has left both pointers at the partial row. With width 320 and 1000 bytes, one row
    // takes 640 and the remaining 360 give 180 pixels.
    if (partialPixels != 0) row(source, out, partialPixels);
    OrderStreamedStores();
}

}  // namespace zodazi
