// The formats a program of the compression manager hands the driver, built
// from the rows of the conversion table, and how the player and the check
// program name them to people.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "converters/conversion_table.h"
#include "platform/win_types.h"

namespace client {

// A BITMAPINFOHEADER with room for the three masks that follow a
// BI_BITFIELDS header.
struct OutputFormat {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

// The conversions a client meets on a system without the display-adapter
// quirk: the table's rows but those that serve the quirk alone.
bool ServedWithoutQuirk(const zodazi::Conversion& conversion);

// biSizeImage holds a whole frame.
BITMAPINFOHEADER InputHeader(zodazi::InputLayout input, LONG width, LONG height);

// The output header of a conversion's orientation, biSizeImage counting the
// rows padded as bitmaps are, BI_BITFIELDS with the 5-6-5 masks. The copy,
// which serves either orientation, is given a bottom-up header, as players
// give it.
OutputFormat OutputFormatOf(const zodazi::Conversion& conversion, LONG width, LONG rows);

// The header that asks for an output layout, of any input; a negative
// height asks for top-down rows.
OutputFormat OutputFormatFor(zodazi::OutputLayout output, LONG width, LONG height);

// The FOURCC's four characters, or its number when they are not printable.
std::string FourccText(DWORD fourcc);

// An input header as people name it: "YUY2 854x480", "RGB 640x480".
std::string InputText(const BITMAPINFOHEADER& header);

// An output header as people name it: "RGB24 bottom-up", "RGB565 top-down",
// "YUY2"; what is no output of the driver by compression and bit count.
std::string OutputText(const BITMAPINFOHEADER& header);

// A conversion: "YUY2 -> RGB24 bottom-up", the copy without orientation.
std::string ConversionText(const zodazi::Conversion& conversion);

// The performance counter, in seconds.
double Seconds();

// `bytes` pseudo-random bytes from `seed`, the same in every build, so that
// programs of both architectures hand the driver one frame.
std::vector<std::uint8_t> PseudoRandomFrame(std::size_t bytes, std::uint32_t seed);

}  // namespace client
