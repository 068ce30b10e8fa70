/*
 * Builds the format headers a client hands to the compression manager, and turns headers and
 * conversions into readable text. Output formats are looked up in the conversion table, leaving
 * out rows that need the quirk. A header keeps the sign of its height, since negative means
 * top-down, while image sizes and printed sizes use the magnitude. A clock and a repeatable source
 * of frame bytes serve the callers that time and compare decodes.
 */
#include "client/client_formats.h"

#include <cstdio>

namespace client {

namespace {

// Red, green and blue, the order in which a bitfields format lists its masks.
constexpr DWORD Rgb565Masks[3] = {0xF800, 0x07E0, 0x001F};

LONG Magnitude(LONG value) { return value < 0 ? -value : value; }

// The row that an output header of this compression and bit count asks
// for, of any input; null for none.
const zodazi::Conversion* ConversionAskedBy(const BITMAPINFOHEADER& header) {
    // The first match wins and the input is not compared, so the caller may use the row's output
    // side but not its input.
    for (const zodazi::Conversion& conversion : zodazi::Conversions)
        if (ServedWithoutQuirk(conversion) && conversion.compression == header.biCompression &&
            conversion.bitCount == header.biBitCount)
            return &conversion;
    return nullptr;
}

OutputFormat HeaderOf(const zodazi::Conversion& conversion, LONG width, LONG height) {
    OutputFormat format = {};
    BITMAPINFOHEADER& header = format.header;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = conversion.bitCount;
    header.biCompression = conversion.compression;
    header.biSizeImage = static_cast<DWORD>(conversion.FrameBytes(width, Magnitude(height)));
    // Bitfields formats carry their masks behind the header; for other compressions they stay
    // zero.
    if (conversion.compression == zodazi::CompressionBitfields)
        for (int i = 0; i < 3; ++i) format.masks[i] = Rgb565Masks[i];
    return format;
}

}  // namespace

bool ServedWithoutQuirk(const zodazi::Conversion& conversion) { return conversion.quirk != zodazi::Quirk::Set; }

BITMAPINFOHEADER InputHeader(zodazi::InputLayout input, LONG width, LONG height) {
    const zodazi::InputFormat& format = zodazi::FormatOf(input);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(format.bitsPerPixel);
    header.biCompression = format.fourcc;
    header.biSizeImage = static_cast<DWORD>(format.FrameBytes(width, Magnitude(height)));
    return header;
}

// A top-down conversion of 1080 rows gets a height of -1080, with the same image size as 1080.
// Other orientations, Either included, keep it positive.
OutputFormat OutputFormatOf(const zodazi::Conversion& conversion, LONG width, LONG rows) {
    return HeaderOf(conversion, width, conversion.orientation == zodazi::Orientation::TopDown ? -rows : rows);
}

// Takes the height with its sign and leaves the matched row's orientation aside, so the caller
// chooses the direction. A layout without a usable row yields an all-zero format.
OutputFormat OutputFormatFor(zodazi::OutputLayout output, LONG width, LONG height) {
    for (const zodazi::Conversion& conversion : zodazi::Conversions)
        if (ServedWithoutQuirk(conversion) && conversion.output == output) return HeaderOf(conversion, width, height);
    return OutputFormat{};
}

std::string FourccText(DWORD fourcc) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // The first character sits in the lowest byte: 0x32595559 reads as YUY2. One unprintable
        // byte turns the whole value into hex, so 3 becomes 0x00000003.
        const char c = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
        if (c < 0x20 || c > 0x7E) {
            char number[16];
            std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(fourcc));
            return number;
        }
        text += c;
    }
    return text;
}

std::string InputText(const BITMAPINFOHEADER& header) {
    // BI_RGB is 0, which FourccText would print as a hex number.
    const std::string compression = header.biCompression == BI_RGB ? "RGB" : FourccText(header.biCompression);
    return compression + " " + std::to_string(header.biWidth) + "x" + std::to_string(Magnitude(header.biHeight));
}

std::string OutputText(const BITMAPINFOHEADER& header) {
    const zodazi::Conversion* conversion = ConversionAskedBy(header);
    const std::string orientation = header.biHeight < 0 ? " top-down" : " bottom-up";
    // No table row fits, so the text falls back on the header's own compression and bit count.
    if (!conversion)
        return (header.biCompression == BI_RGB ? "RGB" : FourccText(header.biCompression)) + " " +
               std::to_string(header.biBitCount) + "-bit" + orientation;
    const std::string name = zodazi::NameOf(conversion->output);
    return conversion->orientation == zodazi::Orientation::Either ? name : name + orientation;
}

std::string ConversionText(const zodazi::Conversion& conversion) {
    const std::string text =
        std::string(zodazi::FormatOf(conversion.input).name) + " -> " + zodazi::NameOf(conversion.output);
    if (conversion.orientation == zodazi::Orientation::Either) return text;
    return text + (conversion.BottomUp() ? " bottom-up" : " top-down");
}

// Counts from an arbitrary start, so use the difference of two calls.
double Seconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::vector<std::uint8_t> PseudoRandomFrame(std::size_t bytes, std::uint32_t seed) {
    std::vector<std::uint8_t> frame(bytes);
    // The seed must not be zero: shifts and xors keep a zero state at zero, and every byte would
    // be 0. A non-zero state never reaches zero.
    std::uint32_t state = seed;
    for (std::uint8_t& byte : frame) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Takes the top byte of each state. Seed 1 first becomes 0x00042021, so its first byte is
        // 0.
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return frame;
}

}  // namespace client
