#include "driver/frame_limits.h"

#include "converters/bitmap_rows.h"

namespace zodazi {

std::optional<std::int32_t> ImageBytes(std::int64_t rows, std::int64_t width, std::int64_t bitCount) {
    // Two 32-bit magnitudes give at most 2^62; at 8 bits or more per pixel a
    // pixel count beyond 32 bits is a byte count beyond them too.
    const std::int64_t pixels = rows * width;
    if (!FitsInt32(pixels)) return std::nullopt;
    const bool bitmapRows = width > 0 && width % 2 == 0;
    const std::int64_t bytes =
        bitmapRows ? rows * BitmapRowBytes(static_cast<int>(bitCount / 8), width)
                   : pixels * bitCount / 8;
    if (!FitsInt32(bytes)) return std::nullopt;
    return static_cast<std::int32_t>(bytes);
}

}  // namespace zodazi
