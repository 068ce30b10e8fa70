/*
 * Streams a bitmap out as a PNG through the caller's sink: signature, IHDR, the pixels as IDAT
 * chunks, then IEND. Each pixel is split by the layout's channel masks, widened to 8 bits,
 * filtered and handed to RunLengthZlib, which appends its output to a buffer that is sent and
 * emptied whenever it reaches ChunkBytes. The first piece the sink refuses ends the encoding with
 * false.
 */
#include "demo/png_encoder.h"

#include <vector>

#include "converters/bitmap_rows.h"
#include "demo/run_length_zlib.h"

namespace play {

namespace {

using Bytes = std::vector<std::uint8_t>;

// IDAT chunks of about this many bytes: the file is never held whole.
constexpr std::size_t ChunkBytes = std::size_t{1} << 20;

// The CRC-32 every PNG chunk ends with (polynomial 0xEDB88320, reflected).
struct CrcTable {
    std::uint32_t entry[256];
    constexpr CrcTable() : entry() {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // Eight shifts, one for each bit of n, so that Crc32 can take a whole byte in one
            // lookup.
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

// Length, type, data, CRC: the 12 extra bytes are the three four-byte fields around the data.
bool PutChunk(const PngSink& sink, const char* type, const Bytes& data) {
    Bytes chunk;
    chunk.reserve(data.size() + 12);
    PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, so it starts 4 bytes in.
    PutBigEndian(chunk, Crc32(chunk.data() + 4, chunk.size() - 4));
    return sink(chunk.data(), chunk.size());
}

// A channel of `mask` in a pixel's value, scaled to 8 bits with its top
// bits repeated below.
struct Channel {
    int shift = 0, bits = 0;
    explicit Channel(std::uint32_t mask) {
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        while (mask & 1) mask >>= 1, ++bits;
    }
    // Needs bits above 0, or the loop would not end; EncodePng refuses empty masks first. A 5-bit
    // 16 is repeated to the 10 bits 1000010000, 528, and shifted right by 2 to give 132; 31 gives
    // 255, so full intensity stays full.
    std::uint8_t Of(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel >> shift) & ((1u << bits) - 1);
        std::uint32_t wide = 0;
        for (int filled = 0; filled < 8; filled += bits) wide = (wide << bits) | value;
        return static_cast<std::uint8_t>(wide >> ((8 + bits - 1) / bits * bits - 8));
    }
};

}  // namespace

bool EncodePng(zodazi::OutputLayout layout, std::int32_t width, std::int32_t height, const std::uint8_t* bits,
               const PngSink& sink) {
    const zodazi::ChannelMasks masks = zodazi::ChannelsOf(layout);
    if (!masks.red || !masks.green || !masks.blue) return false;
    const Channel channels[3] = {Channel(masks.red), Channel(masks.green), Channel(masks.blue)};
    const int pixelBytes = zodazi::PixelBytes(layout);
    const std::int32_t rows = height < 0 ? -height : height;
    const std::size_t stride = static_cast<std::size_t>(zodazi::OutputStride(pixelBytes, width));

    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes info;
    PutBigEndian(info, static_cast<std::uint32_t>(width));
    PutBigEndian(info, static_cast<std::uint32_t>(rows));
    info.insert(info.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB, deflate, no interlace
    if (!sink(signature.data(), signature.size()) || !PutChunk(sink, "IHDR", info)) return false;

    // Top row first, each row red, green, blue and filtered by its left
    // neighbour (PNG filter 1), so that flat stretches become zeros.
    Bytes compressed, line(1 + 3 * static_cast<std::size_t>(width));
    RunLengthZlib zlib(compressed);
    // The filter type leads every row. Setting it once is enough, since the loop below writes from
    // index 1 up.
    line[0] = 1;
    for (std::int32_t row = 0; row < rows; ++row) {
        // Bottom-up bitmaps store the last row first: with 48 rows, row 0 of the PNG is read from
        // stored row 47.
        const std::uint8_t* in = bits + stride * static_cast<std::size_t>(height < 0 ? row : rows - 1 - row);
        std::uint8_t before[3] = {0, 0, 0};
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            for (int b = 0; b < pixelBytes; ++b)
                pixel |= static_cast<std::uint32_t>(in[static_cast<std::size_t>(x) * pixelBytes + b]) << (8 * b);
            for (int c = 0; c < 3; ++c) {
                const std::uint8_t value = channels[c].Of(pixel);
                // The difference wraps modulo 256, as the filter expects: 10 after 250 is stored
                // as 16, and 250 + 16 comes back to 10.
                line[1 + 3 * static_cast<std::size_t>(x) + c] = static_cast<std::uint8_t>(value - before[c]);
                before[c] = value;
            }
        }
        zlib.Add(line.data(), line.size());
        if (compressed.size() >= ChunkBytes) {
            if (!PutChunk(sink, "IDAT", compressed)) return false;
            // Only finished bytes are dropped; the unfinished byte, the last value and the
            // checksum live in zlib, so the stream runs on across chunks.
            compressed.clear();
        }
    }
    // The end code and checksum must be in the buffer before the last IDAT goes out.
    zlib.Finish();
    return PutChunk(sink, "IDAT", compressed) && PutChunk(sink, "IEND", Bytes());
}

}  // namespace play
