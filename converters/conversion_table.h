// Every conversion the driver performs and the input layouts it reads: the
// one statement of them that the query's pair check, the choice of converter,
// the size limits, the FOURCC of each layout and every test, benchmark and
// Windows test expectation read. A new conversion is a line here, and a row
// kernel of its pair of layouts if it has none yet (kernels/kernel_table.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "converters/bitmap_rows.h"
#include "kernels/kernel_table.h"
#include "kernels/layouts.h"

namespace zodazi {

// The platform's uncompressed output compressions.
constexpr std::uint32_t CompressionRgb = 0;        // BI_RGB
constexpr std::uint32_t CompressionBitfields = 3;  // BI_BITFIELDS

// Bottom-up for a positive output height, top-down otherwise; the copy
// serves either.
enum class Orientation { BottomUp, TopDown, Either };

// Which state of the display-adapter quirk a row serves: on the listed
// adapter 16-bit BI_BITFIELDS output is written 5-5-5.
enum class Quirk { Any, Clear, Set };

// A conversion as it is given: the output header that asks for it, what it
// writes, and what it writes while the adapter quirk is set (the same but
// for the one pair the quirk changes). Each becomes a row per orientation
// and quirk state it serves.
struct ConversionLine {
    InputLayout input;
    std::uint32_t compression;
    std::uint16_t bitCount;
    OutputLayout output;
    OutputLayout quirkOutput;
    // The one conversion that keeps its working state in a process-wide
    // record, written under the conversion lock.
    bool processWideState;
};

inline constexpr ConversionLine ConversionLines[] = {
    {InputLayout::Yuy2, CompressionRgb, 24, OutputLayout::Rgb24, OutputLayout::Rgb24, false},
    {InputLayout::Yuy2, CompressionRgb, 16, OutputLayout::Rgb555, OutputLayout::Rgb555, false},
    {InputLayout::Yuy2, CompressionBitfields, 16, OutputLayout::Rgb565, OutputLayout::Rgb555, false},
    {InputLayout::Yuy2, FourccYuy2, 16, OutputLayout::Yuy2, OutputLayout::Yuy2, false},
    {InputLayout::I420, CompressionRgb, 24, OutputLayout::Rgb24, OutputLayout::Rgb24, true},
    {InputLayout::I420, CompressionRgb, 16, OutputLayout::Rgb555, OutputLayout::Rgb555, false},
};

// One converter: a conversion in one orientation and quirk state.
struct Conversion {
    // Its code name, such as Yuy2ToRgb24BottomUp; the copy is CopyFrame.
    char name[32];
    InputLayout input;
    std::uint32_t compression;
    std::uint16_t bitCount;
    Quirk quirk;
    OutputLayout output;
    Orientation orientation;
    bool processWideState;

    constexpr int PixelBytes() const { return zodazi::PixelBytes(output); }
    constexpr bool BottomUp() const { return orientation == Orientation::BottomUp; }
    // A whole output frame: bitmap rows padded to a multiple of 4 bytes (the
    // copy's 2-byte pixels of an even width need no padding).
    constexpr std::size_t FrameBytes(std::int32_t width, std::int32_t rows) const {
        return static_cast<std::size_t>(OutputStride(PixelBytes(), width)) * static_cast<std::size_t>(rows);
    }
};

namespace conversion_rows {

// The rows a line becomes: both orientations, or the copy's one; and both
// quirk states where the quirk changes what it writes.
constexpr std::size_t RowsOf(const ConversionLine& line) {
    const std::size_t orientations = Copies(line.input, line.output) ? 1 : 2;
    return line.quirkOutput == line.output ? orientations : 2 * orientations;
}

constexpr std::size_t RowCount() {
    std::size_t count = 0;
    for (const ConversionLine& line : ConversionLines) count += RowsOf(line);
    return count;
}

// Appends `text` at name[at], answering where it ends.
constexpr std::size_t Append(char (&name)[32], std::size_t at, const char* text) {
    for (; *text; ++text) name[at++] = *text;
    return at;
}

// A layout's name as code spells it: RGB24 as Rgb24.
constexpr std::size_t AppendPascal(char (&name)[32], std::size_t at, const char* layout) {
    for (bool first = true; *layout; ++layout, first = false) {
        const char c = *layout;
        name[at++] = !first && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return at;
}

constexpr Conversion RowOf(const ConversionLine& line, Quirk quirk, Orientation orientation) {
    Conversion row{};
    row.input = line.input;
    row.compression = line.compression;
    row.bitCount = line.bitCount;
    row.quirk = quirk;
    row.output = quirk == Quirk::Set ? line.quirkOutput : line.output;
    row.orientation = orientation;
    row.processWideState = line.processWideState;
    if (orientation == Orientation::Either) {
        Append(row.name, 0, "CopyFrame");
    } else {
        std::size_t at = AppendPascal(row.name, 0, NameOf(row.input));
        at = Append(row.name, at, "To");
        at = AppendPascal(row.name, at, NameOf(row.output));
        Append(row.name, at, orientation == Orientation::BottomUp ? "BottomUp" : "TopDown");
    }
    return row;
}

constexpr std::array<Conversion, RowCount()> Rows() {
    std::array<Conversion, RowCount()> rows{};
    std::size_t at = 0;
    for (const ConversionLine& line : ConversionLines) {
        const bool quirked = line.quirkOutput != line.output;
        for (const Quirk quirk : {Quirk::Clear, Quirk::Set}) {
            if (!quirked && quirk == Quirk::Set) continue;
            if (Copies(line.input, line.output)) {
                rows[at++] = RowOf(line, Quirk::Any, Orientation::Either);
                continue;
            }
            for (const Orientation orientation : {Orientation::BottomUp, Orientation::TopDown})
                rows[at++] = RowOf(line, quirked ? quirk : Quirk::Any, orientation);
        }
    }
    return rows;
}

}  // namespace conversion_rows

inline constexpr std::array<Conversion, conversion_rows::RowCount()> Conversions = conversion_rows::Rows();

constexpr std::size_t ConversionCount = Conversions.size();

// Whether every row's header asks for the pixels it writes, its input is a
// listed layout, and a row kernel converts its pair of layouts.
constexpr bool EveryRow(bool (*holds)(const Conversion&)) {
    for (const Conversion& c : Conversions)
        if (!holds(c)) return false;
    return true;
}
static_assert(EveryRow([](const Conversion& c) { return c.bitCount == 8 * c.PixelBytes(); }),
              "a conversion's bit count is not its output's");
static_assert(EveryRow([](const Conversion& c) {
                  return &FormatOf(c.input) == InputFormatOf(FormatOf(c.input).fourcc);
              }),
              "a conversion's input layout is not in InputFormats");
static_assert(EveryRow([](const Conversion& c) { return RowKernelIndex(c.input, c.output) < RowKernelCount; }),
              "a conversion's pair of layouts has no row kernel (RowKernels, kernels/kernel_table.h)");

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
