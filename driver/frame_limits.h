// The frame sizes the converters serve; the negotiation refuses every other.
#pragma once

#include <cstdint>
#include <optional>

namespace zodazi {

// The I420 walk reads its sizes as signed 16-bit values.
constexpr std::int32_t I420MaxWidth = 32760;
constexpr std::int32_t I420MaxHeight = 32766;

// `rows` is the absolute height. YUY2: an even width of at least 2, at least
// one row. I420: both even and within the maxima above.
bool FrameSizeServed(std::uint32_t inputLayout, std::int64_t width, std::int64_t rows);

// rows · width · bitCount / 8, formed exactly (no intermediate product wraps),
// or nothing when it does not fit a signed 32-bit value. `rows` and `width`
// are at most 2^31 in magnitude; `bitCount` is 8 or more.
std::optional<std::int32_t> ImageBytes(std::int64_t rows, std::int64_t width, std::int64_t bitCount);

}  // namespace zodazi
