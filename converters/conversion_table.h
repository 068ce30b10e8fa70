// Every conversion the driver performs, one row each, and the input layouts
// it reads: the one statement of them that the query's pair check, the
// choice of converter, the size limits, the FOURCC of each layout and every
// test, benchmark and Windows test expectation read. A new conversion is a
// row here plus its row kernels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "converters/bitmap_rows.h"
#include "kernels/kernel_table.h"

namespace zodazi {

// FOURCCs as 32-bit little-endian integers, compared exactly.
constexpr std::uint32_t FourccYuy2 = 0x32595559;
constexpr std::uint32_t FourccI420 = 0x30323449;

// The platform's uncompressed output compressions.
constexpr std::uint32_t CompressionRgb = 0;        // BI_RGB
constexpr std::uint32_t CompressionBitfields = 3;  // BI_BITFIELDS

enum class InputLayout { Yuy2, I420 };

// An input layout: its FOURCC, how many bits a pixel its frames hold, and
// the frame sizes its walk serves. A YUY2 pair of pixels shares its chroma,
// so widths are even; an I420 chroma sample serves a 2x2 block, and its walk
// reads width and height as signed 16-bit values.
struct InputFormat {
    InputLayout layout;
    std::uint32_t fourcc;
    const char* name;
    int bitsPerPixel;
    int heightMultiple;
    std::int32_t maxWidth;
    std::int32_t maxHeight;

    // `rows` is the absolute height.
    constexpr bool Serves(std::int64_t width, std::int64_t rows) const {
        return width > 0 && rows > 0 && width % 2 == 0 && rows % heightMultiple == 0 && width <= maxWidth &&
               rows <= maxHeight;
    }
    // A whole frame of the layout, in bytes.
    constexpr std::size_t FrameBytes(std::int32_t width, std::int32_t rows) const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * bitsPerPixel / 8;
    }
};

inline constexpr InputFormat InputFormats[] = {
    {InputLayout::Yuy2, FourccYuy2, "YUY2", 16, 1, INT32_MAX, INT32_MAX},
    {InputLayout::I420, FourccI420, "I420", 12, 2, 32760, 32766},
};

// The input layout a header's biCompression names, or null.
constexpr const InputFormat* InputFormatOf(std::uint32_t compression) {
    for (const InputFormat& format : InputFormats)
        if (format.fourcc == compression) return &format;
    return nullptr;
}

constexpr const InputFormat& FormatOf(InputLayout layout) { return InputFormats[static_cast<int>(layout)]; }

// What a conversion writes: 24-bit blue-green-red, 16-bit words of 5-5-5 or
// 5-6-5, or the YUY2 source bytes unchanged.
enum class OutputLayout { Rgb24, Rgb555, Rgb565, Yuy2 };

// By OutputLayout.
inline constexpr const char* OutputNames[] = {"RGB24", "RGB555", "RGB565", "YUY2"};

constexpr const char* NameOf(OutputLayout output) { return OutputNames[static_cast<int>(output)]; }

// Bottom-up for a positive output height, top-down otherwise; the copy
// serves either.
enum class Orientation { BottomUp, TopDown, Either };

// Which state of the display-adapter quirk a row serves: on the listed
// adapter 16-bit BI_BITFIELDS output is written 5-5-5.
enum class Quirk { Any, Clear, Set };

struct Conversion {
    const char* name;
    InputLayout input;
    // The output header that asks for it.
    std::uint32_t compression;
    std::uint16_t bitCount;
    Quirk quirk;
    OutputLayout output;
    Orientation orientation;
    // The row kernel, of the input's kind; the copy's copies the frame's
    // bytes.
    Yuy2RowFn KernelTable::*yuy2Row;
    I420RowPairFn KernelTable::*i420Rows;
    // The one conversion that keeps its working state in a process-wide
    // record, written under the conversion lock.
    bool processWideState;

    constexpr int PixelBytes() const { return bitCount / 8; }
    constexpr bool BottomUp() const { return orientation == Orientation::BottomUp; }
    // A whole output frame: bitmap rows padded to a multiple of 4 bytes (the
    // copy's 2-byte pixels of an even width need no padding).
    constexpr std::size_t FrameBytes(std::int32_t width, std::int32_t rows) const {
        return static_cast<std::size_t>(OutputStride(PixelBytes(), width)) * static_cast<std::size_t>(rows);
    }
};

inline constexpr Conversion Conversions[] = {
    {"Yuy2ToRgb24BottomUp", InputLayout::Yuy2, CompressionRgb, 24, Quirk::Any, OutputLayout::Rgb24,
     Orientation::BottomUp, &KernelTable::yuy2ToRgb24, nullptr, false},
    {"Yuy2ToRgb24TopDown", InputLayout::Yuy2, CompressionRgb, 24, Quirk::Any, OutputLayout::Rgb24,
     Orientation::TopDown, &KernelTable::yuy2ToRgb24, nullptr, false},
    {"Yuy2ToRgb555BottomUp", InputLayout::Yuy2, CompressionRgb, 16, Quirk::Any, OutputLayout::Rgb555,
     Orientation::BottomUp, &KernelTable::yuy2ToRgb555, nullptr, false},
    {"Yuy2ToRgb555TopDown", InputLayout::Yuy2, CompressionRgb, 16, Quirk::Any, OutputLayout::Rgb555,
     Orientation::TopDown, &KernelTable::yuy2ToRgb555, nullptr, false},
    {"Yuy2ToRgb565BottomUp", InputLayout::Yuy2, CompressionBitfields, 16, Quirk::Clear, OutputLayout::Rgb565,
     Orientation::BottomUp, &KernelTable::yuy2ToRgb565, nullptr, false},
    {"Yuy2ToRgb565TopDown", InputLayout::Yuy2, CompressionBitfields, 16, Quirk::Clear, OutputLayout::Rgb565,
     Orientation::TopDown, &KernelTable::yuy2ToRgb565, nullptr, false},
    {"Yuy2ToRgb555BottomUp", InputLayout::Yuy2, CompressionBitfields, 16, Quirk::Set, OutputLayout::Rgb555,
     Orientation::BottomUp, &KernelTable::yuy2ToRgb555, nullptr, false},
    {"Yuy2ToRgb555TopDown", InputLayout::Yuy2, CompressionBitfields, 16, Quirk::Set, OutputLayout::Rgb555,
     Orientation::TopDown, &KernelTable::yuy2ToRgb555, nullptr, false},
    {"CopyFrame", InputLayout::Yuy2, FourccYuy2, 16, Quirk::Any, OutputLayout::Yuy2, Orientation::Either,
     &KernelTable::yuy2Copy, nullptr, false},
    {"I420ToRgb24BottomUp", InputLayout::I420, CompressionRgb, 24, Quirk::Any, OutputLayout::Rgb24,
     Orientation::BottomUp, nullptr, &KernelTable::i420ToRgb24, true},
    {"I420ToRgb24TopDown", InputLayout::I420, CompressionRgb, 24, Quirk::Any, OutputLayout::Rgb24,
     Orientation::TopDown, nullptr, &KernelTable::i420ToRgb24, true},
    {"I420ToRgb555BottomUp", InputLayout::I420, CompressionRgb, 16, Quirk::Any, OutputLayout::Rgb555,
     Orientation::BottomUp, nullptr, &KernelTable::i420ToRgb555, false},
    {"I420ToRgb555TopDown", InputLayout::I420, CompressionRgb, 16, Quirk::Any, OutputLayout::Rgb555,
     Orientation::TopDown, nullptr, &KernelTable::i420ToRgb555, false},
};

constexpr std::size_t ConversionCount = sizeof(Conversions) / sizeof(Conversions[0]);

// Whether some row converts `input` into an output header of that
// compression and bit count: the query's pair check.
constexpr bool PairConverted(InputLayout input, std::uint32_t compression, std::uint16_t bitCount) {
    for (const Conversion& c : Conversions)
        if (c.input == input && c.compression == compression && c.bitCount == bitCount) return true;
    return false;
}

// The row of `input` that writes `output` in that orientation (the copy
// serves both), or null.
constexpr const Conversion* FindConversion(InputLayout input, OutputLayout output, bool bottomUp) {
    for (const Conversion& c : Conversions)
        if (c.input == input && c.output == output &&
            (c.orientation == Orientation::Either || c.BottomUp() == bottomUp))
            return &c;
    return nullptr;
}

// The row that serves an accepted pair in that orientation with the quirk
// as it is, or null for a pair no row converts.
constexpr const Conversion* FindConversion(InputLayout input, std::uint32_t compression, std::uint16_t bitCount,
                                           bool quirk, bool bottomUp) {
    for (const Conversion& c : Conversions) {
        if (c.input != input || c.compression != compression || c.bitCount != bitCount) continue;
        if (c.quirk != Quirk::Any && (c.quirk == Quirk::Set) != quirk) continue;
        if (c.orientation == Orientation::Either || c.BottomUp() == bottomUp) return &c;
    }
    return nullptr;
}

}  // namespace zodazi
