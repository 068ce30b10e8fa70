// The colour transform itself: the constant table, every (Y, U, V) through
// every converter of every input layout of the table at each variant level
// against the reference formula, and the hand-worked values and YUY2 groups
// through the converters at every variant level.
#include <gtest/gtest.h>

#include <algorithm>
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

// The most bytes a pixel of any output layout takes.
constexpr int WidestPixel() {
    int widest = 0;
    for (const zodazi::OutputFormat& format : zodazi::OutputFormats) widest = std::max(widest, format.pixelBytes);
    return widest;
}

// The 256 luma values of one (U, V) in each output layout.
struct SweepRow {
    std::uint8_t bytes[std::size(zodazi::OutputFormats)][SweepWidth * WidestPixel()];  // by Output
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

// Picture row `row` of a sweep frame starts its luma ramp this far along, so
// that the rows sharing a chroma sample differ in every pixel.
int LumaOf(int x, int row) { return (x + 128 * row) % SweepWidth; }

// One input layout's sweep frame: SweepWidth pixels by the rows one chroma
// sample spans down, the luma ramp in each row, and where its chroma samples
// lie, to be given each (U, V) in turn.
struct SweepFrame {
    int rows;
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> cb, cr;

    explicit SweepFrame(Input input) : rows(zodazi::FormatOf(input).chromaHeight) {
        bytes = reference::FrameOf(input, SweepWidth, rows, [](int x, int row) {
            return reference::Yuv{static_cast<std::uint8_t>(LumaOf(x, row)), 0, 0};
        });
        for (int x = 0; x < SweepWidth; x += zodazi::FormatOf(input).chromaWidth) {
            const reference::Samples at = reference::SamplesAt(input, SweepWidth, rows, x, 0);
            cb.push_back(at.u), cr.push_back(at.v);
        }
    }
    void SetChroma(std::uint8_t u, std::uint8_t v) {
        for (const std::size_t at : cb) bytes[at] = u;
        for (const std::size_t at : cr) bytes[at] = v;
    }
};

// A top-down converter at one level; after its first failure it is passed
// over, so that a broken variant reports once.
struct Variant {
    Converter converter;
    CpuLevel level;
    bool failed = false;

    // Converts `frame` and reports the first pixel that differs from
    // `expected`, the sweep row of its output; true when one did.
    bool Differs(const SweepFrame& frame, const std::uint8_t* expected, int u, int v,
                 std::vector<std::uint8_t>& output) const {
        ConvertAt(converter, level, frame.bytes.data(), output.data(), static_cast<std::int32_t>(frame.bytes.size()),
                  SweepWidth, frame.rows);
        const int pixelBytes = reference::PixelBytes(converter.output);
        const std::size_t stride = reference::RowStride(SweepWidth, converter.output);
        for (int row = 0; row < frame.rows; ++row) {
            for (int x = 0; x < SweepWidth; ++x) {
                const std::uint8_t* want = expected + LumaOf(x, row) * pixelBytes;
                const std::uint8_t* got = output.data() + row * stride + static_cast<std::size_t>(x) * pixelBytes;
                if (std::memcmp(want, got, static_cast<std::size_t>(pixelBytes)) == 0) continue;
                ADD_FAILURE() << PixelFailure(converter.name, level, LumaOf(x, row), u, v, converter.output, want,
                                              got)
                              << " (picture row " << row << ")";
                return true;
            }
        }
        return false;
    }
};

// One sweep per level, so that a level the processor does not run shows as
// skipped.
class ColourSweep : public ::testing::TestWithParam<LevelParam> {};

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

// Every input layout of the table, one frame per (U, V): luma 0 to 255
// across each row, every chroma sample that U and V, through each converter
// whose rows at this level are its own.
TEST_P(ColourSweep, EveryTripleThroughEveryConverter) {
    const CpuLevel level = GetParam().level;
    std::vector<Variant> variants;
    std::string notChecked;
    for (const Converter& converter : TopDownConverters()) {
        notChecked = NotCheckedBecause(converter.kernel, level);
        if (notChecked.empty()) variants.push_back({converter, level});
    }
    if (variants.empty()) GTEST_SKIP() << LevelName(level) << " not checked: " << notChecked;

    std::vector<SweepFrame> frames;
    for (const zodazi::InputFormat& input : zodazi::InputFormats) frames.emplace_back(input.layout);
    std::size_t outputBytes = 0;
    for (const Variant& variant : variants) {
        const int rows = frames[zodazi::LayoutIndex(variant.converter.input)].rows;
        outputBytes = std::max(outputBytes, reference::FrameBytes(SweepWidth, rows, variant.converter.output));
    }
    std::vector<std::uint8_t> output(outputBytes);
    for (int u = 0; u < 256; ++u) {
        for (int v = 0; v < 256; ++v) {
            for (SweepFrame& frame : frames)
                frame.SetChroma(static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(v));
            const SweepRow expected = ExpectedSweepRow(u, v);
            for (Variant& variant : variants) {
                if (variant.failed) continue;
                const SweepFrame& frame = frames[zodazi::LayoutIndex(variant.converter.input)];
                variant.failed =
                    variant.Differs(frame, expected.bytes[static_cast<int>(variant.converter.output)], u, v, output);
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
            std::array<std::uint8_t, WidestPixel()> pixel{};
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
            const std::vector<std::uint8_t> source = reference::FrameOf(
                converter.input, Width, Rows, [&](int, int) { return reference::Yuv{c.y, c.u, c.v}; });
            AtEveryLevel(converter, source, Width, Rows,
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
