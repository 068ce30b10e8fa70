// A frame converter: the row variants to use, the source pixels, the
// destination pixels, the source size in bytes (the input header's
// biSizeImage) and the frame's width and height. It places the output rows
// for its orientation and walks the frame. One stands behind each row of the
// conversion table (table_converters.h); they serve the sizes its input
// formats admit.
#pragma once

#include <cstdint>

#include "kernels/kernel_table.h"

namespace zodazi {

typedef std::int32_t (*FrameConverter)(const KernelTable& kernels, const std::uint8_t* source,
                                       std::uint8_t* destination, std::int32_t sourceSize, std::int32_t width,
                                       std::int32_t height);

// YUY2 output from YUY2 input: the source bytes unchanged, in source order,
// as many as the source size says (0: the whole frame), never more than the
// frame holds, whatever the orientation. Answers the byte count.
std::int32_t CopyFrame(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                       std::int32_t sourceSize, std::int32_t width, std::int32_t height);

}  // namespace zodazi
