// Output rows as the platform's device-independent bitmaps lay them out:
// every row padded to a multiple of 4 bytes. Every client reads a decoded
// frame that way, so a 24-bit row of a width 4k+2 carries two padding bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zodazi {

// The distance in bytes from one output row to the next, formed in 64 bits
// so that the size limits can judge any header's width with it.
constexpr std::int64_t BitmapRowBytes(int pixelBytes, std::int64_t width) {
    return (pixelBytes * width + 3) & ~std::int64_t{3};
}

// The same for a frame the converters serve, whose rows fit in memory.
constexpr std::ptrdiff_t OutputStride(int pixelBytes, std::int32_t width) {
    return static_cast<std::ptrdiff_t>(BitmapRowBytes(pixelBytes, width));
}

// Where the picture's rows land: picture row r at firstRow + r * stride. A
// bottom-up bitmap holds picture row 0 in its last row, so its stride is
// negative.
struct OutputRows {
    std::uint8_t* firstRow;
    std::ptrdiff_t stride;
};

inline OutputRows PlaceRows(std::uint8_t* destination, int pixelBytes, std::int32_t width, std::int32_t rows,
                            bool bottomUp) {
    const std::ptrdiff_t stride = OutputStride(pixelBytes, width);
    if (!bottomUp) return {destination, stride};
    return {destination + stride * (rows - 1), -stride};
}

// Zeroes the bytes between a row's last pixel and the next row.
inline void ClearRowPadding(std::uint8_t* row, int pixelBytes, std::int32_t width) {
    const std::ptrdiff_t used = static_cast<std::ptrdiff_t>(pixelBytes) * width;
    const std::ptrdiff_t padding = OutputStride(pixelBytes, width) - used;
    if (padding != 0) std::memset(row + used, 0, static_cast<std::size_t>(padding));
}

}  // namespace zodazi
