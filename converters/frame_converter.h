// The frame converters the decompression sequence chooses from. Each takes
// the row variants to use, the source pixels, the destination pixels, the
// source size in bytes (the input header's biSizeImage) and the frame's
// width and height, places the output rows for its orientation and walks
// the frame. They serve the sizes that FrameSizeServed admits
// (converter_catalogue.h).
#pragma once

#include <cstdint>

#include "kernels/kernel_table.h"

namespace zodazi {

typedef std::int32_t (*FrameConverter)(const KernelTable& kernels, const std::uint8_t* source,
                                       std::uint8_t* destination, std::int32_t sourceSize, std::int32_t width,
                                       std::int32_t height);

#define ZODAZI_DECLARE_CONVERTER(name)                                                                    \
    std::int32_t name(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination, \
                      std::int32_t sourceSize, std::int32_t width, std::int32_t height);

ZODAZI_DECLARE_CONVERTER(Yuy2ToRgb24BottomUp)
ZODAZI_DECLARE_CONVERTER(Yuy2ToRgb24TopDown)
ZODAZI_DECLARE_CONVERTER(Yuy2ToRgb555BottomUp)
ZODAZI_DECLARE_CONVERTER(Yuy2ToRgb555TopDown)
ZODAZI_DECLARE_CONVERTER(Yuy2ToRgb565BottomUp)
ZODAZI_DECLARE_CONVERTER(Yuy2ToRgb565TopDown)
ZODAZI_DECLARE_CONVERTER(I420ToRgb24BottomUp)
ZODAZI_DECLARE_CONVERTER(I420ToRgb24TopDown)
ZODAZI_DECLARE_CONVERTER(I420ToRgb555BottomUp)
ZODAZI_DECLARE_CONVERTER(I420ToRgb555TopDown)

// YUY2 output from YUY2 input: the source bytes unchanged, in source order,
// as many as the source size says (0: the whole frame), never more than the
// frame holds, whatever the orientation. Answers the byte count.
ZODAZI_DECLARE_CONVERTER(CopyFrame)

#undef ZODAZI_DECLARE_CONVERTER

}  // namespace zodazi
