/*
 * Answers the tests' questions about layouts, sizes and headers from the library's own conversion
 * tables and client helpers, and compares frames byte by byte. Output sizes start from a table row
 * picked by output kind, whose pixel size then gives the padded row size. Expected frames are
 * built from rows in picture order and reordered here. Nothing is kept between calls; a mismatch
 * goes to ReportFailure.
 */
#include "tests/wine/wine_test_formats.h"

#include <cstring>
#include <string>

#include "tests/wine/wine_test_check.h"

namespace winetest {

namespace {

// The row that writes `kind` as the library opens instances: the adapter
// quirk clear, any orientation.
const zodazi::Conversion& RowWriting(OutputLayout kind) {
    for (const zodazi::Conversion& row : zodazi::Conversions)
        if (row.output == kind && client::ServedWithoutQuirk(row)) return row;
    // A kind that no such row writes gets the table's first row, so the reference returned is
    // valid as long as the table is.
    return zodazi::Conversions[0];
}

}  // namespace

std::vector<Pairing> TablePairings() {
    std::vector<Pairing> pairings;
    // Top-down rows are passed over so that a pair with a separate row for each orientation is
    // listed once.
    for (const zodazi::Conversion& row : zodazi::Conversions)
        if (client::ServedWithoutQuirk(row) && row.orientation != zodazi::Orientation::TopDown)
            pairings.push_back({row.input, row.output});
    return pairings;
}

std::optional<Pairing> RefusedPairing() {
    for (const zodazi::InputFormat& input : zodazi::InputFormats)
        for (const zodazi::OutputFormat& output : zodazi::OutputFormats)
            if (!zodazi::FindConversion(input.layout, output.layout, true)) return Pairing{input.layout, output.layout};
    return std::nullopt;
}

const char* LayoutName(InputLayout layout) { return zodazi::FormatOf(layout).name; }

const char* OutputName(OutputLayout kind) { return zodazi::NameOf(kind); }

std::size_t InputFrameBytes(InputLayout layout, int width, int rows) {
    return zodazi::FormatOf(layout).FrameBytes(width, rows);
}

int OutputPixelBytes(OutputLayout kind) { return RowWriting(kind).PixelBytes(); }

std::size_t OutputRowBytes(OutputLayout kind, int width) {
    // At 3 bytes a pixel, a width of 5 takes 15 bytes and is padded to 16.
    return static_cast<std::size_t>(zodazi::BitmapRowBytes(OutputPixelBytes(kind), width));
}

OutputFormat OutputFormatFor(OutputLayout kind, LONG width, LONG height) {
    OutputFormat format = client::OutputFormatFor(kind, width, height);
    format.header.biSizeImage = 0;
    return format;
}

std::vector<std::uint8_t> OrientedFrame(OutputLayout kind, const std::uint8_t* topDown, std::size_t rowBytes,
                                        std::size_t rows, bool bottomUp) {
    std::vector<std::uint8_t> frame(topDown, topDown + rowBytes * rows);
    if (!bottomUp || zodazi::FormatOf(kind).fourcc != 0) return frame;
    // Copies from topDown, not within frame, so no row is overwritten before it is read: of 3
    // rows, memory row 0 gets picture row 2.
    for (std::size_t row = 0; row < rows; ++row)
        std::memcpy(frame.data() + row * rowBytes, topDown + (rows - 1 - row) * rowBytes, rowBytes);
    return frame;
}

void CheckSameBytes(const char* file, int line, const std::uint8_t* actual, const std::uint8_t* expected,
                    std::size_t size, std::size_t rowBytes) {
    std::size_t first = size, differing = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (actual[i] == expected[i]) continue;
        if (differing++ == 0) first = i;
    }
    // Must come before the message: with no difference, first is still size, one past the last
    // byte.
    if (differing == 0) return;
    // Rows count in memory order: with 16-byte rows, offset 35 is row 2, byte 3.
    ReportFailure(file, line,
                  std::to_string(differing) + " of " + std::to_string(size) + " bytes differ; the first in row " +
                      std::to_string(first / rowBytes) + " at byte " + std::to_string(first % rowBytes) + ": " +
                      std::to_string(actual[first]) + ", expected " + std::to_string(expected[first]));
}

}  // namespace winetest
