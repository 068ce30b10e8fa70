#include "driver/frame_limits.h"

#include "driver/fourcc.h"

namespace zodazi {

bool FrameSizeServed(std::uint32_t inputLayout, std::int64_t width, std::int64_t rows) {
    if (width <= 0 || rows <= 0 || width % 2 != 0) return false;
    if (inputLayout == FourccI420) return rows % 2 == 0 && width <= I420MaxWidth && rows <= I420MaxHeight;
    return true;
}

}  // namespace zodazi
