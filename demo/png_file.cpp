/*
 * Converts a decoded bitmap to 8-bit RGB and writes it as a PNG file. WritePng turns each bitmap
 * row into red, green, blue order, filters it and appends it to one buffer, which RunLengthZlib
 * compresses into a single IDAT chunk. The chunk helpers build the whole file in memory, so the
 * disk is touched only once the image is complete.
 */
#include "demo/png_file.h"

#include <cstdio>
#include <vector>

#include "converters/bitmap_rows.h"
#include "demo/run_length_zlib.h"

namespace play {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The CRC-32 every PNG chunk ends with (polynomial 0xEDB88320, reflected).
struct CrcTable {
    std::uint32_t entry[256];
    constexpr CrcTable() : entry() {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // One step for each bit of the index, lowest first, so that Crc32 can take a whole
            // byte with one lookup.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[n] = c;
        }
    }
};
constexpr CrcTable Crc;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = Crc.entry[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts the data alone, while the CRC covers the type and the data; typeAt marks
    // where its range starts.
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// Scales a channel of `bits` bits to 8, its top bits repeated below.
std::uint8_t Widen(unsigned value, int bits) {
    // Repeating the top bits makes full scale reach 255: for 5 bits, 31 gives 248 | 7 = 255 and 16
    // gives 128 | 4 = 132. The shifts need a width of 4 to 8 bits.
    return static_cast<std::uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

}  // namespace

bool WritePng(const std::string& path, const client::OutputFormat& format, const std::uint8_t* bits) {
    const BITMAPINFOHEADER& header = format.header;
    const bool rgb24 = header.biCompression == BI_RGB && header.biBitCount == 24;
    const bool rgb555 = header.biCompression == BI_RGB && header.biBitCount == 16;
    const bool rgb565 = header.biCompression == BI_BITFIELDS && header.biBitCount == 16;
    if (!rgb24 && !rgb555 && !rgb565) return false;
    const LONG width = header.biWidth, rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Bitmap rows are padded to a multiple of four bytes, so rows are stepped by the stride and
    // not by the pixel bytes: a 24-bit row 5 pixels wide holds 15 bytes but takes 16.
    const std::size_t stride = static_cast<std::size_t>(zodazi::OutputStride(header.biBitCount / 8, width));

    // Top row first, each row red, green, blue and filtered by its left
    // neighbour (PNG filter 1), so that flat stretches become zeros.
    Bytes raw, pixels(3 * static_cast<std::size_t>(width));
    raw.reserve(static_cast<std::size_t>(rows) * (1 + pixels.size()));
    for (LONG row = 0; row < rows; ++row) {
        // A positive height means the bottom row is stored first: with 4 rows, output row 0 is
        // read from stored row 3.
        const std::uint8_t* in = bits + stride * static_cast<std::size_t>(header.biHeight < 0 ? row : rows - 1 - row);
        for (LONG x = 0; x < width; ++x) {
            std::uint8_t* rgb = &pixels[3 * static_cast<std::size_t>(x)];
            const unsigned word = in[2 * x] | (in[2 * x + 1] << 8);
            if (rgb24) {
                rgb[0] = in[3 * x + 2], rgb[1] = in[3 * x + 1], rgb[2] = in[3 * x];
            } else if (rgb565) {
                rgb[0] = Widen(word >> 11, 5), rgb[1] = Widen((word >> 5) & 0x3F, 6), rgb[2] = Widen(word & 0x1F, 5);
            } else {
                rgb[0] = Widen((word >> 10) & 0x1F, 5), rgb[1] = Widen((word >> 5) & 0x1F, 5);
                rgb[2] = Widen(word & 0x1F, 5);
            }
        }
        raw.push_back(1);
        // Differences are taken modulo 256 from the unfiltered neighbour, which is why pixels
        // stays unchanged: 10 after 250 is stored as 16. The first pixel has no neighbour and is
        // stored as it is.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            raw.push_back(static_cast<std::uint8_t>(pixels[i] - (i >= 3 ? pixels[i - 3] : 0)));
    }

    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes info;
    PutBigEndian(info, static_cast<std::uint32_t>(width));
    PutBigEndian(info, static_cast<std::uint32_t>(rows));
    info.insert(info.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB, deflate, no interlace
    PutChunk(file, "IHDR", info);
    PutChunk(file, "IDAT", RunLengthZlib(raw));
    PutChunk(file, "IEND", Bytes());

    // Binary mode keeps Windows from expanding each 0x0A byte to two.
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose comes first so that the file is closed even after a short write, and its result
    // counts because buffered bytes may fail only then.
    return std::fclose(out) == 0 && written;
}

}  // namespace play
