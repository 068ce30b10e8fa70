// Every frame converter with the layouts it joins, its orientation and the
// row kernel it walks, and the frame sizes they serve: the one list that
// the driver's choice, its size limits, the tests, the benchmark, the fuzzer
// and the tools read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "converters/bitmap_rows.h"
#include "converters/frame_converter.h"

namespace zodazi {

enum class InputLayout { Yuy2, I420 };

enum class OutputLayout { Rgb24, Rgb555, Rgb565, Yuy2 };

// The KernelTable entry a converter walks; None for the copy.
enum class RowKernel { None, Yuy2ToRgb24, Yuy2ToRgb555, Yuy2ToRgb565, I420ToRgb24, I420ToRgb555 };

struct ConverterEntry {
    const char* name;
    FrameConverter convert;
    InputLayout input;
    OutputLayout output;
    bool bottomUp;  // the copy serves both orientations and says false
    RowKernel kernel;
};

inline constexpr ConverterEntry ConverterCatalogue[] = {
    {"Yuy2ToRgb24BottomUp", Yuy2ToRgb24BottomUp, InputLayout::Yuy2, OutputLayout::Rgb24, true,
     RowKernel::Yuy2ToRgb24},
    {"Yuy2ToRgb24TopDown", Yuy2ToRgb24TopDown, InputLayout::Yuy2, OutputLayout::Rgb24, false,
     RowKernel::Yuy2ToRgb24},
    {"Yuy2ToRgb555BottomUp", Yuy2ToRgb555BottomUp, InputLayout::Yuy2, OutputLayout::Rgb555, true,
     RowKernel::Yuy2ToRgb555},
    {"Yuy2ToRgb555TopDown", Yuy2ToRgb555TopDown, InputLayout::Yuy2, OutputLayout::Rgb555, false,
     RowKernel::Yuy2ToRgb555},
    {"Yuy2ToRgb565BottomUp", Yuy2ToRgb565BottomUp, InputLayout::Yuy2, OutputLayout::Rgb565, true,
     RowKernel::Yuy2ToRgb565},
    {"Yuy2ToRgb565TopDown", Yuy2ToRgb565TopDown, InputLayout::Yuy2, OutputLayout::Rgb565, false,
     RowKernel::Yuy2ToRgb565},
    {"I420ToRgb24BottomUp", I420ToRgb24BottomUp, InputLayout::I420, OutputLayout::Rgb24, true,
     RowKernel::I420ToRgb24},
    {"I420ToRgb24TopDown", I420ToRgb24TopDown, InputLayout::I420, OutputLayout::Rgb24, false,
     RowKernel::I420ToRgb24},
    {"I420ToRgb555BottomUp", I420ToRgb555BottomUp, InputLayout::I420, OutputLayout::Rgb555, true,
     RowKernel::I420ToRgb555},
    {"I420ToRgb555TopDown", I420ToRgb555TopDown, InputLayout::I420, OutputLayout::Rgb555, false,
     RowKernel::I420ToRgb555},
    {"CopyFrame", CopyFrame, InputLayout::Yuy2, OutputLayout::Yuy2, false, RowKernel::None},
};

// The converter joining `input` to `output` in that orientation, or null
// for a pair no converter joins (I420 to RGB565 or YUY2).
constexpr const ConverterEntry* FindConverter(InputLayout input, OutputLayout output, bool bottomUp) {
    for (const ConverterEntry& entry : ConverterCatalogue) {
        if (entry.input != input || entry.output != output) continue;
        if (entry.kernel == RowKernel::None || entry.bottomUp == bottomUp) return &entry;
    }
    return nullptr;
}

// The I420 walk reads its width and height as signed 16-bit values: the
// widest multiple of 8 and the highest even height they hold.
constexpr std::int32_t I420MaxWidth = 32760;
constexpr std::int32_t I420MaxHeight = 32766;

// `rows` is the absolute height. YUY2: an even width of at least 2, at least
// one row. I420: both even and within the maxima above.
constexpr bool FrameSizeServed(InputLayout input, std::int64_t width, std::int64_t rows) {
    if (width <= 0 || rows <= 0 || width % 2 != 0) return false;
    if (input == InputLayout::I420) return rows % 2 == 0 && width <= I420MaxWidth && rows <= I420MaxHeight;
    return true;
}

constexpr int OutputPixelBytes(OutputLayout output) { return output == OutputLayout::Rgb24 ? 3 : 2; }

// A whole input frame of the layout, in bytes.
constexpr std::size_t InputFrameBytes(InputLayout input, std::int32_t width, std::int32_t rows) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
    return input == InputLayout::Yuy2 ? 2 * pixels : pixels * 3 / 2;
}

// A whole output frame, rows padded as bitmaps are (the copy's are not: it
// writes the source bytes).
constexpr std::size_t OutputFrameBytes(OutputLayout output, std::int32_t width, std::int32_t rows) {
    if (output == OutputLayout::Yuy2) return 2 * static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
    return static_cast<std::size_t>(OutputStride(OutputPixelBytes(output), width)) * static_cast<std::size_t>(rows);
}

}  // namespace zodazi
