#include "bench/conversions.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "driver/fourcc.h"

namespace zodazi_bench {

namespace {

// The names and headers the benchmark gives each pair of layouts.
struct PairNaming {
    zodazi::InputLayout input;
    zodazi::OutputLayout output;
    const char* name;
    WORD bitCount;
    DWORD compression;
};

constexpr PairNaming Namings[] = {
    {zodazi::InputLayout::Yuy2, zodazi::OutputLayout::Rgb24, "YUY2 -> RGB24", 24, BI_RGB},
    {zodazi::InputLayout::Yuy2, zodazi::OutputLayout::Rgb555, "YUY2 -> RGB555", 16, BI_RGB},
    {zodazi::InputLayout::Yuy2, zodazi::OutputLayout::Rgb565, "YUY2 -> RGB565", 16, BI_BITFIELDS},
    {zodazi::InputLayout::Yuy2, zodazi::OutputLayout::Yuy2, "YUY2 -> YUY2", 16, zodazi::FourccYuy2},
    {zodazi::InputLayout::I420, zodazi::OutputLayout::Rgb24, "I420 -> RGB24", 24, BI_RGB},
    {zodazi::InputLayout::I420, zodazi::OutputLayout::Rgb555, "I420 -> RGB555", 16, BI_RGB},
};

OutputLayout BenchLayout(zodazi::OutputLayout output) {
    switch (output) {
        case zodazi::OutputLayout::Rgb24: return OutputLayout::Rgb24;
        case zodazi::OutputLayout::Rgb555: return OutputLayout::Rgb555;
        case zodazi::OutputLayout::Rgb565: return OutputLayout::Rgb565;
        case zodazi::OutputLayout::Yuy2: break;
    }
    return OutputLayout::Yuy2;
}

}  // namespace

const std::vector<Conversion>& Conversions() {
    static const std::vector<Conversion> conversions = [] {
        std::vector<Conversion> all;
        for (const PairNaming& pair : Namings) {
            const zodazi::ConverterEntry* bottomUp = zodazi::FindConverter(pair.input, pair.output, true);
            const zodazi::ConverterEntry* topDown = zodazi::FindConverter(pair.input, pair.output, false);
            if (!bottomUp || !topDown) throw std::logic_error(std::string("no converter for ") + pair.name);
            all.push_back({pair.name, pair.input, BenchLayout(pair.output), pair.bitCount, pair.compression,
                           bottomUp->convert, topDown->convert, topDown->kernel == zodazi::RowKernel::None});
        }
        return all;
    }();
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

const char* LevelName(zodazi::CpuLevel level) { return zodazi::CpuLevelName(level); }

std::size_t OutputFrameBytes(OutputLayout output, int width, int height) {
    switch (output) {
        case OutputLayout::Rgb24: return zodazi::OutputFrameBytes(zodazi::OutputLayout::Rgb24, width, height);
        case OutputLayout::Rgb555: return zodazi::OutputFrameBytes(zodazi::OutputLayout::Rgb555, width, height);
        case OutputLayout::Rgb565: return zodazi::OutputFrameBytes(zodazi::OutputLayout::Rgb565, width, height);
        case OutputLayout::Yuy2: return zodazi::OutputFrameBytes(zodazi::OutputLayout::Yuy2, width, height);
        case OutputLayout::Bgra32: break;
    }
    return 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace zodazi_bench
