// The formats the Windows tests ask the driver for, and exact comparison of
// what it wrote with what it should have written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/client_formats.h"
#include "converters/conversion_table.h"
#include "platform/win_types.h"

namespace winetest {

// The conversion table's layouts.
using zodazi::InputLayout;
using zodazi::OutputLayout;

// The headers that programs of the compression manager hand the driver.
using client::InputHeader;
using client::OutputFormat;

// A pair of layouts: a source layout and the kind of output asked for.
struct Pairing {
    InputLayout layout;
    OutputLayout kind;
};

// Every pair the conversion table converts, once, as clients meet them.
std::vector<Pairing> TablePairings();

// A pair of layouts no row converts, for the tests that ask for one to be
// refused; none when every pair converts.
std::optional<Pairing> RefusedPairing();

const char* LayoutName(InputLayout layout);
const char* OutputName(OutputLayout kind);

// Bytes of one frame of `rows` rows; rows are packed, with no padding.
std::size_t InputFrameBytes(InputLayout layout, int width, int rows);
int OutputPixelBytes(OutputLayout kind);
// A decoded frame's row as bitmaps lay it out: padded to a multiple of 4
// bytes.
std::size_t OutputRowBytes(OutputLayout kind, int width);

// biSizeImage 0, for the begin to complete; a negative height asks for
// top-down rows. BI_BITFIELDS (the 5-6-5 kind) carries the 5-6-5 masks.
OutputFormat OutputFormatFor(OutputLayout kind, LONG width, LONG height);

// What a frame must turn into in the given orientation, from its rows in
// picture order. The copy of a source keeps its order either way.
std::vector<std::uint8_t> OrientedFrame(OutputLayout kind, const std::uint8_t* topDown, std::size_t rowBytes,
                                        std::size_t rows, bool bottomUp);

// Exact comparison; a failure names the first differing byte by row and
// offset in the row, and how many bytes differ.
void CheckSameBytes(const char* file, int line, const std::uint8_t* actual, const std::uint8_t* expected,
                    std::size_t size, std::size_t rowBytes);

}  // namespace winetest

#define WT_CHECK_BYTES(actual, expected, size, rowBytes) \
    winetest::CheckSameBytes(__FILE__, __LINE__, actual, expected, size, rowBytes)
