// The formats a program of the compression manager hands the driver, for
// the layouts the converter catalogue joins, and how the player and the
// check program name them to people.
#pragma once

#include <string>

#include "converters/converter_catalogue.h"
#include "platform/win_types.h"

namespace client {

// A BITMAPINFOHEADER with room for the three masks that follow a
// BI_BITFIELDS header.
struct OutputFormat {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

// biSizeImage holds a whole frame.
BITMAPINFOHEADER InputHeader(zodazi::InputLayout input, LONG width, LONG rows);

// A negative height asks for top-down rows; biSizeImage counts the rows
// padded as bitmaps are. RGB565 is BI_BITFIELDS with the 5-6-5 masks.
OutputFormat OutputFormatFor(zodazi::OutputLayout output, LONG width, LONG height);

// The output header of a conversion's orientation; the copy, which serves
// either, is given a bottom-up header as players give it.
OutputFormat OutputFormatOf(const zodazi::ConverterEntry& conversion, LONG width, LONG rows);

const char* InputName(zodazi::InputLayout input);
const char* OutputName(zodazi::OutputLayout output);

// "YUY2", or the FOURCC's four characters, or its number when they are not
// printable.
std::string FourccText(DWORD fourcc);

// An input header as people name it: "YUY2 854x480", "RGB 640x480".
std::string InputText(const BITMAPINFOHEADER& header);

// An output header as people name it: "RGB24 bottom-up", "RGB565 top-down",
// "YUY2"; what is no output of the driver by compression and bit count.
std::string OutputText(const BITMAPINFOHEADER& header);

// A conversion: "YUY2 -> RGB24 bottom-up", the copy without orientation.
std::string ConversionText(const zodazi::ConverterEntry& entry);

// The performance counter, in seconds.
double Seconds();

}  // namespace client
