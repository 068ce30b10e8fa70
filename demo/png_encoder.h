// A decoded frame, bitmap rows of any RGB output layout, encoded as a PNG
// upright in 8-bit RGB, which every image viewer opens. Each channel is
// taken from where the layout's facts put it, so every RGB layout of the
// conversion table is written alike. The file goes out a piece at a time:
// no more than a few rows of it are held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "kernels/layouts.h"

namespace play {

// Takes the next bytes of the file; false when they cannot be written.
using PngSink = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;

// The picture of `width` by |height| pixels (top-down for a negative
// height) at `bits`; false when the layout holds no RGB or the sink fails.
bool EncodePng(zodazi::OutputLayout layout, std::int32_t width, std::int32_t height, const std::uint8_t* bits,
               const PngSink& sink);

}  // namespace play
