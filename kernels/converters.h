// The frame converters the decompression sequence chooses from. Each takes
// the source pixels, the destination pixels, the source size in bytes (the
// input header's biSizeImage) and the frame's width and height, places the
// output rows for its orientation and runs its kernel. The driver admits only
// frames they serve: width even and at least 2, height at least 1 (I420:
// both even, width up to 32760, height up to 32766).
#pragma once

#include <cstdint>

namespace zodazi {

typedef std::int32_t (*FrameConverter)(const std::uint8_t* source, std::uint8_t* destination,
                                       std::int32_t sourceSize, std::int32_t width, std::int32_t height);

#define ZODAZI_DECLARE_CONVERTER(name)                                                    \
    std::int32_t name(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceSize, \
                      std::int32_t width, std::int32_t height);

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

#undef ZODAZI_DECLARE_CONVERTER

}  // namespace zodazi
