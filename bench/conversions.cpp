#include "bench/conversions.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "driver/fourcc.h"
#include "driver/frame_copy.h"

namespace zodazi_bench {

const std::vector<Conversion>& Conversions() {
    using namespace zodazi;
    static const std::vector<Conversion> conversions = {
        {"YUY2 -> RGB24", InputLayout::Yuy2, OutputLayout::Rgb24, 24, BI_RGB, Yuy2ToRgb24BottomUp,
         Yuy2ToRgb24TopDown, true},
        {"YUY2 -> RGB555", InputLayout::Yuy2, OutputLayout::Rgb555, 16, BI_RGB, Yuy2ToRgb555BottomUp,
         Yuy2ToRgb555TopDown, true},
        {"YUY2 -> RGB565", InputLayout::Yuy2, OutputLayout::Rgb565, 16, BI_BITFIELDS, Yuy2ToRgb565BottomUp,
         Yuy2ToRgb565TopDown, true},
        {"YUY2 -> YUY2", InputLayout::Yuy2, OutputLayout::Yuy2, 16, FourccYuy2, CopyFrame, CopyFrame, false},
        {"I420 -> RGB24", InputLayout::I420, OutputLayout::Rgb24, 24, BI_RGB, I420ToRgb24BottomUp,
         I420ToRgb24TopDown, true},
        {"I420 -> RGB555", InputLayout::I420, OutputLayout::Rgb555, 16, BI_RGB, I420ToRgb555BottomUp,
         I420ToRgb555TopDown, true},
    };
    return conversions;
}

const Conversion& ConversionNamed(const char* name) {
    for (const Conversion& conversion : Conversions())
        if (std::strcmp(conversion.name, name) == 0) return conversion;
    throw std::logic_error(std::string("no conversion named ") + name);
}

std::vector<Orientation> OrientationsOf(const Conversion& conversion) {
    if (conversion.bottomUp == conversion.topDown) return {Orientation::TopDown};
    return {Orientation::BottomUp, Orientation::TopDown};
}

const char* OrientationName(Orientation orientation) {
    return orientation == Orientation::BottomUp ? "bottom-up" : "top-down";
}

zodazi::FrameConverter ConverterFor(const Conversion& conversion, Orientation orientation) {
    return orientation == Orientation::BottomUp ? conversion.bottomUp : conversion.topDown;
}

const char* LevelName(zodazi::CpuLevel level) {
    switch (level) {
        case zodazi::CpuLevel::Scalar:
            return "scalar";
        case zodazi::CpuLevel::Sse2:
            return "sse2";
        default:
            return "avx2";
    }
}

std::size_t InputFrameBytes(InputLayout input, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    return input == InputLayout::Yuy2 ? 2 * pixels : pixels * 3 / 2;
}

std::size_t OutputFrameBytes(OutputLayout output, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    switch (output) {
        case OutputLayout::Rgb24:
            return 3 * pixels;
        case OutputLayout::Bgra32:
            return 4 * pixels;
        default:
            return 2 * pixels;
    }
}

}  // namespace zodazi_bench
