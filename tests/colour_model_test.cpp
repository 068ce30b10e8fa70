// The colour transform itself: the constant table, every (Y, U, V) through
// every row variant against the reference formula, and the hand-worked values
// and YUY2 groups through the converters at every variant level.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "kernels/colour_model.h"
#include "kernels/kernel_table.h"
#include "tests/kernel_catalogue.h"
#include "tests/yuv_reference.h"

namespace kernel_test {
namespace {

constexpr int SweepWidth = 256;

// The 256 luma values of one (U, V) in each output layout.
struct SweepRow {
    std::uint8_t bytes[std::size(zodazi::OutputFormats)][SweepWidth * 3];  // by Output
};

SweepRow ExpectedSweepRow(int u, int v) {
    SweepRow row;
    for (const zodazi::OutputFormat& format : zodazi::OutputFormats) {
        const Output output = format.layout;
        for (int y = 0; y < SweepWidth; ++y) {
            reference::StorePixel(output, reference::PixelRgb(y, u, v),
                                  row.bytes[static_cast<int>(output)] + y * reference::PixelBytes(output));
        }
    }
    return row;
}

std::string PixelFailure(const char* kernel, CpuLevel level, int y, int u, int v, Output output,
                         const std::uint8_t* expected, const std::uint8_t* actual) {
    std::ostringstream text;
    text << kernel << " variant " << LevelName(level) << " at Y U V " << y << " " << u << " " << v << ": expected";
    for (int i = 0; i < reference::PixelBytes(output); ++i) text << " " << static_cast<int>(expected[i]);
    text << ", got";
    for (int i = 0; i < reference::PixelBytes(output); ++i) text << " " << static_cast<int>(actual[i]);
    return text.str();
}

// The first pixel of a sweep row that differs, or -1.
int FirstDifferentPixel(const std::uint8_t* expected, const std::uint8_t* actual, Output output) {
    const int pixelBytes = reference::PixelBytes(output);
    if (std::memcmp(expected, actual, static_cast<std::size_t>(SweepWidth) * pixelBytes) == 0) return -1;
    int x = 0;
    while (std::memcmp(expected + x * pixelBytes, actual + x * pixelBytes, pixelBytes) == 0) ++x;
    return x;
}

// A row variant of one kernel at one level; after its first failure it is
// passed over, so that a broken variant reports once.
template <typename RowFn>
struct Variant {
    const char* kernel;
    CpuLevel level;
    RowFn row;
    Output output;
    bool failed = false;

    // Reports the first pixel of a sweep row that differs; true when one did.
    bool ReportDifference(const std::uint8_t* expected, const std::uint8_t* actual, int u, int v,
                          const char* where) const {
        const int y = FirstDifferentPixel(expected, actual, output);
        if (y < 0) return false;
        const int at = y * reference::PixelBytes(output);
        ADD_FAILURE() << PixelFailure(kernel, level, y, u, v, output, expected + at, actual + at) << where;
        return true;
    }
};

// The variant of each of the input's pixel kernels at `level`, of those to
// check there; when there is none, why.
template <typename RowFn>
std::vector<Variant<RowFn>> VariantsOf(CpuLevel level, Input input, std::vector<std::string>& names,
                                       std::string& notChecked) {
    std::vector<Variant<RowFn>> variants;
    const std::vector<Kernel> kernels = PixelKernelsOf(input);
    names.clear();
    for (const Kernel& k : kernels) names.push_back(k.Name());
    for (std::size_t i = 0; i < kernels.size(); ++i) {
        notChecked = NotCheckedBecause(kernels[i], level);
        if (notChecked.empty())
            variants.push_back({names[i].c_str(), level, kernels[i].At<RowFn>(level), kernels[i].key.output});
    }
    if (!variants.empty()) notChecked.clear();
    return variants;
}

// One sweep per level, so that a level the processor does not run shows as
// skipped.
class ColourSweep : public ::testing::TestWithParam<LevelParam> {};

#define SWEPT_VARIANTS(RowFn, input)                                                          \
    const CpuLevel level = GetParam().level;                                                  \
    std::vector<std::string> names;                                                           \
    std::string notChecked;                                                                   \
    auto variants = VariantsOf<RowFn>(level, input, names, notChecked);                       \
    if (variants.empty()) GTEST_SKIP() << LevelName(level) << " not checked: " << notChecked

// One YUY2 row per (U, V): luma 0 to 255, every pair carrying that U and V.
TEST_P(ColourSweep, EveryTripleThroughEveryYuy2RowVariant) {
    SWEPT_VARIANTS(zodazi::Yuy2RowFn, Input::Yuy2);

    std::uint8_t source[SweepWidth * 2];
    std::uint8_t actual[SweepWidth * 3];
    for (int u = 0; u < 256; ++u) {
        for (int v = 0; v < 256; ++v) {
            for (int y = 0; y < SweepWidth; y += 2) {
                const std::uint8_t pair[4] = {static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(u),
                                              static_cast<std::uint8_t>(y + 1), static_cast<std::uint8_t>(v)};
                std::memcpy(source + 2 * y, pair, sizeof(pair));
            }
            const SweepRow expected = ExpectedSweepRow(u, v);
            for (auto& variant : variants) {
                if (variant.failed) continue;
                variant.row(source, actual, SweepWidth);
                variant.failed =
                    variant.ReportDifference(expected.bytes[static_cast<int>(variant.output)], actual, u, v, "");
            }
        }
    }
}

// One row pair per (U, V): the upper row luma 0 to 255, the lower 255 to 0,
// every chroma sample that U and V.
TEST_P(ColourSweep, EveryTripleThroughEveryI420RowVariant) {
    SWEPT_VARIANTS(zodazi::I420RowPairFn, Input::I420);

    std::uint8_t upperLuma[SweepWidth], lowerLuma[SweepWidth];
    for (int x = 0; x < SweepWidth; ++x) {
        upperLuma[x] = static_cast<std::uint8_t>(x);
        lowerLuma[x] = static_cast<std::uint8_t>(SweepWidth - 1 - x);
    }
    std::uint8_t cb[SweepWidth / 2], cr[SweepWidth / 2];
    std::uint8_t upper[SweepWidth * 3], lower[SweepWidth * 3], reversed[SweepWidth * 3];
    for (int u = 0; u < 256; ++u) {
        std::memset(cb, u, sizeof(cb));
        for (int v = 0; v < 256; ++v) {
            std::memset(cr, v, sizeof(cr));
            const SweepRow expected = ExpectedSweepRow(u, v);
            for (auto& variant : variants) {
                if (variant.failed) continue;
                variant.row(upperLuma, lowerLuma, cb, cr, upper, lower, SweepWidth);
                const int pixelBytes = reference::PixelBytes(variant.output);
                const std::uint8_t* want = expected.bytes[static_cast<int>(variant.output)];
                // Put the lower row back into luma order to compare it the same way.
                for (int x = 0; x < SweepWidth; ++x) {
                    std::memcpy(reversed + (SweepWidth - 1 - x) * pixelBytes, lower + x * pixelBytes, pixelBytes);
                }
                variant.failed = variant.ReportDifference(want, upper, u, v, " (upper row)") ||
                                 variant.ReportDifference(want, reversed, u, v, " (lower row)");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ColourModel, ColourSweep, ::testing::ValuesIn(LevelParams()),
                         [](const auto& info) { return std::string(LevelName(info.param.level)); });

// CoefficientTable: the colour model's constants as four-lane entries, the
// form a row on 64-bit registers loads whole. The rows build their own
// constants from the same values (simd_gains.h); the table is built here
// from them, so that checking its lanes checks those values.
namespace colour = zodazi::colour;

// Four 16-bit lanes, lane 0 first in memory.
struct alignas(8) Lanes {
    std::uint16_t lane[4];
};

struct Yuy2Coefficients {
    Lanes LumaGain;
    Lanes GreenOffset;
    Lanes RedBlueOffsets;
    Lanes BlueRedOffsets;
    Lanes LowByteMask;
    Lanes GreenFromUV;
    Lanes BlueRedFromUV;
    Lanes GreenFromVU;
    Lanes RedBlueFromVU;
    Lanes Green5Mask;  // bytes F8 F8 F8 F8 00 00 00 00
    Lanes Green6Mask;  // bytes FC FC FC FC 00 00 00 00
};

struct I420Coefficients {
    Lanes LumaGain;
    Lanes RedFromV;
    Lanes BlueFromU;
    Lanes RedOffset;
    Lanes GreenOffset;
    Lanes BlueOffset;
    Lanes GreenFromU;
    Lanes GreenFromV;
};

struct CoefficientTableLayout {
    Yuy2Coefficients yuy2;
    I420Coefficients i420;
};

constexpr Lanes Repeat(int value) {
    const auto v = static_cast<std::uint16_t>(value);
    return {{v, v, v, v}};
}

constexpr Lanes Alternate(int first, int second) {
    const auto a = static_cast<std::uint16_t>(first), b = static_cast<std::uint16_t>(second);
    return {{a, b, a, b}};
}

constexpr Lanes LowHalf(int value) {
    const auto v = static_cast<std::uint16_t>(value);
    return {{v, v, 0, 0}};
}

constexpr CoefficientTableLayout CoefficientTable = {
    {
        Repeat(colour::Luma.gain),
        Repeat(colour::GreenOffset),
        Alternate(colour::RedOffset, colour::BlueOffset),
        Alternate(colour::BlueOffset, colour::RedOffset),
        Repeat(0x00FF),
        Alternate(colour::GreenFromU.gain, colour::GreenFromV.gain),
        Alternate(colour::BlueFromU.gain, colour::RedFromVYuy2.gain),
        Alternate(colour::GreenFromV.gain, colour::GreenFromU.gain),
        Alternate(colour::RedFromVYuy2.gain, colour::BlueFromU.gain),
        LowHalf(0xF8F8),
        LowHalf(0xFCFC),
    },
    {
        Repeat(colour::Luma.gain),
        Repeat(colour::RedFromV.gain),
        Repeat(colour::BlueFromU.gain),
        Repeat(colour::RedOffset),
        Repeat(colour::GreenOffset),
        Repeat(colour::BlueOffset),
        Repeat(colour::GreenFromU.gain),
        Repeat(colour::GreenFromV.gain),
    },
};

// The constant table as the kernels' lane sequences read it: entries of four
// 16-bit lanes, 8 bytes each and aligned to 8, lane 0 first and low byte
// first, the YUY2 group and then the I420 group in table order.
TEST(ColourModel, CoefficientTableHoldsTheModelsLanes) {
    typedef std::array<std::uint16_t, 4> Entry;
    const Entry yuy2[] = {
        {149, 149, 149, 149},          // LumaGain
        {136, 136, 136, 136},          // GreenOffset
        {223, 277, 223, 277},          // RedBlueOffsets
        {277, 223, 277, 223},          // BlueRedOffsets
        {0x00FF, 0x00FF, 0x00FF, 0x00FF},  // LowByteMask
        {50, 104, 50, 104},            // GreenFromUV
        {129, 102, 129, 102},          // BlueRedFromUV
        {104, 50, 104, 50},            // GreenFromVU
        {102, 129, 102, 129},          // RedBlueFromVU
        {0xF8F8, 0xF8F8, 0, 0},        // Green5Mask
        {0xFCFC, 0xFCFC, 0, 0},        // Green6Mask
    };
    const Entry i420[] = {
        {149, 149, 149, 149},  // LumaGain
        {204, 204, 204, 204},  // RedFromV
        {129, 129, 129, 129},  // BlueFromU
        {223, 223, 223, 223},  // RedOffset
        {136, 136, 136, 136},  // GreenOffset
        {277, 277, 277, 277},  // BlueOffset
        {50, 50, 50, 50},      // GreenFromU
        {104, 104, 104, 104},  // GreenFromV
    };
    std::vector<Entry> expected(std::begin(yuy2), std::end(yuy2));
    expected.insert(expected.end(), std::begin(i420), std::end(i420));

    EXPECT_EQ(alignof(Lanes), 8u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&CoefficientTable) % 8, 0u);
    ASSERT_EQ(sizeof(CoefficientTable), expected.size() * 8);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&CoefficientTable.i420) -
                  reinterpret_cast<const std::uint8_t*>(&CoefficientTable),
              static_cast<std::ptrdiff_t>(sizeof(yuy2)));
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&CoefficientTable.yuy2.Green6Mask) -
                  reinterpret_cast<const std::uint8_t*>(&CoefficientTable),
              10 * 8);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&CoefficientTable.i420.GreenFromV) -
                  reinterpret_cast<const std::uint8_t*>(&CoefficientTable.i420),
              7 * 8);
    std::uint8_t bytes[sizeof(CoefficientTable)];
    std::memcpy(bytes, &CoefficientTable, sizeof(bytes));
    for (std::size_t entry = 0; entry < expected.size(); ++entry) {
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const std::uint8_t* at = bytes + 8 * entry + 2 * lane;
            EXPECT_EQ(at[0] | at[1] << 8, expected[entry][lane]) << "entry " << entry << ", lane " << lane;
        }
    }
}

// Colours do not depend on the row order: the top-down converters serve.
std::vector<Converter> TopDownConverters() {
    std::vector<Converter> chosen;
    for (const zodazi::InputFormat& input : zodazi::InputFormats) {
        for (const Converter& converter : ConvertersOf(input.layout)) {
            if (!converter.bottomUp) chosen.push_back(converter);
        }
    }
    return chosen;
}

// Runs `converter` at each of its variant levels on a frame of `width` x
// `rows` and hands the output's pixels, rows without their padding, to
// `check`.
void AtEveryLevel(const Converter& converter, const std::vector<std::uint8_t>& source, int width, int rows,
                  const std::function<void(CpuLevel, const std::vector<std::uint8_t>&)>& check) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * reference::PixelBytes(converter.output);
    const std::size_t stride = reference::RowStride(width, converter.output);
    for (const CpuLevel level : LevelsToCheck(converter.kernel)) {
        std::vector<std::uint8_t> output(reference::FrameBytes(width, rows, converter.output));
        ConvertAt(converter, level, source.data(), output.data(), static_cast<std::int32_t>(source.size()), width,
                  rows);
        std::vector<std::uint8_t> pixels;
        for (std::size_t row = 0; row < static_cast<std::size_t>(rows); ++row)
            pixels.insert(pixels.end(), output.begin() + static_cast<std::ptrdiff_t>(row * stride),
                          output.begin() + static_cast<std::ptrdiff_t>(row * stride + rowBytes));
        check(level, pixels);
    }
}

std::vector<std::uint8_t> UniformFrame(Input input, int width, int rows, std::uint8_t y, std::uint8_t u,
                                       std::uint8_t v) {
    const std::size_t pixels = static_cast<std::size_t>(width) * rows;
    switch (input) {
        case Input::I420: {
            std::vector<std::uint8_t> frame(pixels * 3 / 2, y);
            std::memset(frame.data() + pixels, u, pixels / 4);
            std::memset(frame.data() + pixels + pixels / 4, v, pixels / 4);
            return frame;
        }
        case Input::Yuy2: {
            std::vector<std::uint8_t> frame(pixels * 2);
            for (std::size_t i = 0; i < frame.size(); i += 4) {
                frame[i] = y, frame[i + 1] = u, frame[i + 2] = y, frame[i + 3] = v;
            }
            return frame;
        }
    }
    ADD_FAILURE() << "no uniform frame of this input layout";
    return {};
}

TEST(ColourModel, WorkedValuesInEveryLayout) {
    struct Case {
        std::uint8_t y, u, v;
        int r, g, b;
        std::uint16_t rgb555, rgb565;
    };
    const Case cases[] = {
        {16, 128, 128, 0, 0, 0, 0x0000, 0x0000},         // black
        {235, 128, 128, 254, 255, 254, 0x7FFF, 0xFFFF},  // white is not 255, 255, 255
        {128, 128, 128, 130, 131, 130, 0x4210, 0x8410},
        {126, 128, 128, 127, 128, 127, 0x3E0F, 0x7C0F},
        {255, 128, 128, 255, 255, 255, 0x7FFF, 0xFFFF},
        {0, 128, 128, 0, 0, 0, 0x0000, 0x0000},
        {81, 90, 240, 253, 0, 0, 0x7C00, 0xF800},   // red bar
        {145, 54, 34, 0, 255, 0, 0x03E0, 0x07E0},   // green bar
        {41, 240, 110, 0, 1, 253, 0x001F, 0x001F},  // blue bar
        {0, 0, 0, 0, 136, 0, 0x0220, 0x0440},
        {255, 255, 255, 255, 126, 255, 0x7DFF, 0xFBFF},
        {255, 0, 0, 73, 255, 19, 0x27E2, 0x4FE2},
        {0, 255, 255, 183, 0, 236, 0x581D, 0xB01D},
        {255, 0, 255, 255, 225, 19, 0x7F82, 0xFF02},
    };
    // Wide enough for a SIMD body and a tail; rows pairs for I420.
    constexpr int Width = 66, Rows = 2;
    for (const Case& c : cases) {
        const reference::Rgb rgb = reference::PixelRgb(c.y, c.u, c.v);
        EXPECT_TRUE(rgb.r == c.r && rgb.g == c.g && rgb.b == c.b) << "reference at " << int{c.y};
        for (const Converter& converter : TopDownConverters()) {
            std::array<std::uint8_t, 3> pixel{};
            const auto words = [&](std::uint16_t word) {
                pixel = {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8), 0};
            };
            switch (converter.output) {
                case Output::Rgb24:
                    pixel = {static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.g),
                             static_cast<std::uint8_t>(c.r)};
                    break;
                case Output::Rgb555: words(c.rgb555); break;
                case Output::Rgb565: words(c.rgb565); break;
                case Output::Yuy2: ADD_FAILURE() << "the copy among the pixel converters"; continue;
            }
            const int pixelBytes = reference::PixelBytes(converter.output);
            AtEveryLevel(converter, UniformFrame(converter.input, Width, Rows, c.y, c.u, c.v), Width, Rows,
                         [&](CpuLevel level, const std::vector<std::uint8_t>& output) {
                             for (std::size_t at = 0; at < output.size(); at += pixelBytes) {
                                 if (std::memcmp(output.data() + at, pixel.data(), pixelBytes) == 0) continue;
                                 ADD_FAILURE() << PixelFailure(converter.name, level, c.y, c.u, c.v, converter.output,
                                                               pixel.data(), output.data() + at)
                                               << ", pixel " << at / pixelBytes;
                                 return;
                             }
                         });
        }
    }
}

// Two groups of four pixels whose bytes were worked out by hand, alone in
// a row and repeated across a row wide enough for the SIMD bodies.
TEST(ColourModel, WorkedYuy2Groups) {
    struct Case {
        std::array<std::uint8_t, 8> group;
        std::vector<std::uint8_t> rgb24, rgb555, rgb565;
    };
    const Case cases[] = {
        // Black, white, then two red pixels sharing U 0x5A and V 0xF0.
        {{0x10, 0x80, 0xEB, 0x80, 0x51, 0x5A, 0x51, 0xF0},
         {0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFE, 0x00, 0x00, 0xFD, 0x00, 0x00, 0xFD},
         {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0x00, 0x7C},
         {0x00, 0x00, 0xFF, 0xFF, 0x00, 0xF8, 0x00, 0xF8}},
        // Green and dark green sharing U 0x36 and V 0x22, then chroma at its top.
        {{0x91, 0x36, 0x29, 0x22, 0x00, 0xFF, 0xFF, 0xFF},
         {0x00, 0xFF, 0x00, 0x00, 0x87, 0x00, 0xEC, 0x00, 0xB7, 0xFF, 0x7E, 0xFF},
         {0xE0, 0x03, 0x00, 0x02, 0x1D, 0x58, 0xFF, 0x7D},
         {0xE0, 0x07, 0x20, 0x04, 0x1D, 0xB0, 0xFF, 0xFB}},
    };
    for (const Case& c : cases) {
        for (const int groups : {1, 17}) {
            std::vector<std::uint8_t> source;
            for (int i = 0; i < groups; ++i) source.insert(source.end(), c.group.begin(), c.group.end());
            for (const Converter& converter : TopDownConverters()) {
                if (converter.input != Input::Yuy2) continue;
                const std::vector<std::uint8_t>* worked = nullptr;
                switch (converter.output) {
                    case Output::Rgb24: worked = &c.rgb24; break;
                    case Output::Rgb555: worked = &c.rgb555; break;
                    case Output::Rgb565: worked = &c.rgb565; break;
                    case Output::Yuy2: break;
                }
                ASSERT_NE(worked, nullptr) << converter.name << ": no bytes worked out for its output";
                const std::vector<std::uint8_t>& group = *worked;
                std::vector<std::uint8_t> expected;
                for (int i = 0; i < groups; ++i) expected.insert(expected.end(), group.begin(), group.end());
                AtEveryLevel(converter, source, 4 * groups, 1,
                             [&](CpuLevel level, const std::vector<std::uint8_t>& output) {
                                 EXPECT_EQ(output, expected)
                                     << converter.name << " variant " << LevelName(level) << ", " << groups
                                     << " groups";
                             });
            }
        }
    }
}

}  // namespace
}  // namespace kernel_test
