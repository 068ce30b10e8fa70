// Image byte counts formed exactly, for the negotiation's size limits.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace zodazi {

// A header's height as a row count, or its width as a pixel count.
constexpr std::int64_t Magnitude(std::int64_t value) { return value < 0 ? -value : value; }

constexpr bool FitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// The bytes of an output image of `rows` rows: rows padded to a multiple of 4
// bytes as bitmaps lay them out for the even widths the converters serve,
// rows · width · bitCount / 8 for any other width. Formed exactly (no
// intermediate product wraps); nothing when it does not fit a signed 32-bit
// value. `rows` and `width` are at most 2^31 in magnitude; `bitCount` is 8
// or more.
std::optional<std::int32_t> ImageBytes(std::int64_t rows, std::int64_t width, std::int64_t bitCount);

}  // namespace zodazi
