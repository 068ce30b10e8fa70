#pragma once

#include "kernels/converters.h"

namespace zodazi {

// The converter for YUY2 output from YUY2 input: the source bytes unchanged,
// in source order, as many as the source size says (0: the whole frame),
// never more than the frame holds. Answers the byte count.
std::int32_t CopyFrame(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceSize,
                       std::int32_t width, std::int32_t height);

}  // namespace zodazi
