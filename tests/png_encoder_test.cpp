// The player's PNG writer against the conversion table: every output the
// table converts into that holds RGB is written, upright in either row
// order, and each pixel read back from the file has the channels its layout
// put in it. The file is read by a reader of its own here (chunks, CRCs,
// stored and fixed-code deflate), so a fault of the writer's stream shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "converters/bitmap_rows.h"
#include "converters/conversion_table.h"
#include "demo/png_encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads a deflate stream bit by bit, from the lowest bit of each byte upwards. at_ and bit_
// together name the next unread bit. The bytes are held by reference, so the vector must outlive
// the reader.
class BitReader {
public:
    BitReader(const Bytes& bytes, std::size_t at) : bytes_(bytes), at_(at) {}
    // The first bit read becomes the lowest of value. A count of 0 succeeds with value 0, which
    // Inflate relies on for length symbols that carry no extra bits.
    bool Bits(int count, std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (at_ >= bytes_.size()) return false;
            value |= static_cast<std::uint32_t>((bytes_[at_] >> bit_) & 1) << i;
            if (++bit_ == 8) bit_ = 0, ++at_;
        }
        return true;
    }
    // A Huffman code's next bit goes in below the ones read before it.
    bool Code(int count, std::uint32_t& code) {
        std::uint32_t bit;
        for (int i = 0; i < count; ++i) {
            if (!Bits(1, bit)) return false;
            // code is not cleared first, so a caller can lengthen a code it has already begun, as
            // FixedSymbol does; it must start from 0.
            code = (code << 1) | bit;
        }
        return true;
    }
    // Drops what is left of a partly read byte. At a byte boundary it does nothing, or a whole
    // unread byte would be lost.
    void ToByte() {
        if (bit_) bit_ = 0, ++at_;
    }
    std::size_t At() const { return at_; }
    // Checks no bounds and leaves bit_ alone, so the caller aligns with ToByte and compares the
    // size first.
    void Skip(std::size_t bytes) { at_ += bytes; }

private:
    const Bytes& bytes_;
    std::size_t at_;
    int bit_ = 0;
};

// Both tables are indexed by symbol - 257, for symbols 257 to 285. Symbol 266 is index 9: base 13
// with one extra bit, so a length of 13 or 14.
constexpr unsigned LengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// A fixed-code literal/length symbol.
bool FixedSymbol(BitReader& bits, unsigned& symbol) {
    // Fixed codes are 7, 8 or 9 bits long and none is the start of another, so the shortest is
    // tried first and one bit added each time no range matches.
    std::uint32_t code = 0;
    if (!bits.Code(7, code)) return false;
    if (code <= 0x17) return symbol = 256 + code, true;
    if (!bits.Code(1, code)) return false;
    if (code >= 0x30 && code <= 0xBF) return symbol = code - 0x30, true;
    // This range also yields 286 and 287, which stand for no length; Inflate refuses them.
    if (code >= 0xC0 && code <= 0xC7) return symbol = 280 + code - 0xC0, true;
    if (!bits.Code(1, code)) return false;
    // An 8-bit code that gets this far is at least 0xC8, so with its ninth bit it is at least
    // 0x190: 0x190 gives 144 and 0x1FF gives 255.
    return symbol = 144 + code - 0x190, code >= 0x190;
}

std::uint32_t BigEndian(const Bytes& bytes, std::size_t at) {
    // The caller must make sure that four bytes exist from at. The top byte is widened before its
    // shift because a byte of 0x80 or more shifted by 24 does not fit an int.
    return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

// Unpacks a zlib stream made of stored and fixed-code blocks. out must come in empty, since both
// the distance check and the final checksum take all of it as this stream's output.
bool Inflate(const Bytes& zlib, Bytes& out) {
    // Six bytes are the two of the header and the four of the checksum. The header read as one
    // big-endian number must divide by 31, as 0x7801 = 31 * 991 does, and a low nibble of 8 means
    // deflate.
    if (zlib.size() < 6 || ((zlib[0] << 8) | zlib[1]) % 31 != 0 || (zlib[0] & 0x0F) != 8) return false;
    BitReader bits(zlib, 2);
    std::uint32_t last = 0, type = 0;
    do {
        if (!bits.Bits(1, last) || !bits.Bits(2, type)) return false;
        if (type == 0) {
            bits.ToByte();
            std::uint32_t length, inverse;
            // A stored block's length is followed by its ones' complement, so a reader that has
            // lost its place is noticed here.
            if (!bits.Bits(16, length) || !bits.Bits(16, inverse) || (length ^ 0xFFFF) != inverse) return false;
            if (bits.At() + length > zlib.size()) return false;
            out.insert(out.end(), zlib.begin() + static_cast<std::ptrdiff_t>(bits.At()),
                       zlib.begin() + static_cast<std::ptrdiff_t>(bits.At() + length));
            bits.Skip(length);
            // In a do-while this jumps to the test of last, so a final stored block still ends the
            // loop.
            continue;
        }
        if (type != 1) return false;
        // Running out of input leaves this loop just as the end symbol 256 does. It is still
        // refused: either the next block header cannot be read, or no four bytes remain for the
        // checksum.
        for (unsigned symbol; FixedSymbol(bits, symbol) && symbol != 256;) {
            if (symbol < 256) {
                out.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol > 285) return false;
            std::uint32_t extra = 0, distanceCode = 0;
            // Extra bits come lowest first, but the distance is a Huffman code and comes highest
            // first, hence Bits for one and Code for the other.
            if (!bits.Bits(LengthExtra[symbol - 257], extra) || !bits.Code(5, distanceCode)) return false;
            // Distances 1 to 4 need no extra bits, and are all a run needs.
            if (distanceCode > 3 || distanceCode + 1 > out.size()) return false;
            const std::size_t length = LengthBase[symbol - 257] + extra;
            // Copied byte by byte because the source may overlap what is being written. With out
            // ending in 1 2 3, distance code 2 and length 5 append 1 2 3 1 2.
            for (std::size_t i = 0; i < length; ++i) out.push_back(out[out.size() - 1 - distanceCode]);
        }
    } while (!last);
    bits.ToByte();
    std::uint32_t a = 1, b = 0;
    // Adler-32: b adds up the values of a after each byte, so a must be updated first.
    for (std::uint8_t byte : out) a = (a + byte) % 65521, b = (b + a) % 65521;
    const std::size_t at = bits.At();
    if (at + 4 > zlib.size()) return false;
    return BigEndian(zlib, at) == ((b << 16) | a);
}

std::uint32_t Crc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

struct Picture {
    std::uint32_t width = 0, rows = 0;
    Bytes rgb;  // top row first
};

// The picture of an 8-bit RGB PNG whose rows are unfiltered or filtered by
// their left neighbour; false for anything else or a damaged file.
bool ReadPng(const Bytes& file, Picture& picture) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(signature.begin(), signature.end(), file.begin())) return false;
    Bytes zlib;
    bool ended = false;
    // at is the start of a chunk: four bytes of length, four of type, the data, then four of CRC,
    // hence 12 bytes besides the data. The CRC covers type and data but not the length. Without an
    // IEND the size check ends the loop with false.
    for (std::size_t at = 8; !ended;) {
        if (at + 12 > file.size()) return false;
        const std::uint32_t length = BigEndian(file, at);
        if (at + 12 + length > file.size()) return false;
        if (Crc(&file[at + 4], 4 + length) != BigEndian(file, at + 8 + length)) return false;
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const auto data = file.begin() + static_cast<std::ptrdiff_t>(at + 8);
        if (type == "IHDR") {
            picture.width = BigEndian(file, at + 8), picture.rows = BigEndian(file, at + 12);
            // Within the header data these are bit depth 8, colour type 2 (RGB) and no
            // interlacing.
            if (length != 13 || file[at + 16] != 8 || file[at + 17] != 2 || file[at + 20] != 0) return false;
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so it is joined before being
            // unpacked.
            zlib.insert(zlib.end(), data, data + length);
        } else if (type == "IEND") {
            ended = at + 12 + length == file.size();
            if (!ended) return false;
        }
        at += 12 + length;
    }
    Bytes raw;
    const std::size_t line = 3 * static_cast<std::size_t>(picture.width);
    // Each row has one filter byte before its pixels: 5 pixels by 3 rows must unpack to 3 * 16 =
    // 48 bytes.
    if (!Inflate(zlib, raw) || raw.size() != picture.rows * (1 + line)) return false;
    for (std::size_t row = 0; row < picture.rows; ++row) {
        const std::uint8_t filter = raw[row * (1 + line)];
        if (filter > 1) return false;
        for (std::size_t i = 0; i < line; ++i) {
            // The neighbour is taken from the pixels already restored, not from raw, and the first
            // pixel of a row has none. The index holds only if picture.rgb was empty at the call.
            // The sum wraps at 256, as the filter's does.
            const std::uint8_t left = filter == 1 && i >= 3 ? picture.rgb[row * line + i - 3] : 0;
            picture.rgb.push_back(static_cast<std::uint8_t>(raw[row * (1 + line) + 1 + i] + left));
        }
    }
    return true;
}

// The mask must not be 0, or no set bit ends the search. For 0x7E0 the shift is 5.
int Shift(std::uint32_t mask) {
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    return shift;
}

// Counts only the unbroken run from the lowest set bit: 6 for 0x7E0, but 1 for 0x5, which is how
// the test below finds a mask with a gap.
int Width(std::uint32_t mask) {
    int bits = 0;
    for (mask >>= Shift(mask); mask & 1; mask >>= 1) ++bits;
    return bits;
}

// A channel's value at a pixel: full at x 0, none at x 1, a pattern after.
std::uint32_t ChannelValue(int x, int y, int channel, int bits) {
    const std::uint32_t full = (1u << bits) - 1;
    if (x == 0) return full;
    if (x == 1) return 0;
    // For x 3, y 1, channel 2 and 5 bits: 21 + 13 + 10 = 44, masked to 12.
    return static_cast<std::uint32_t>(x * 7 + y * 13 + channel * 5) & full;
}

// The output layouts the table converts into that hold RGB, which the
// player shows and writes: those that copy no input.
std::set<zodazi::OutputLayout> PictureLayouts() {
    std::set<zodazi::OutputLayout> layouts;
    for (const zodazi::Conversion& conversion : zodazi::Conversions)
        if (!zodazi::Copies(conversion.input, conversion.output)) layouts.insert(conversion.output);
    return layouts;
}

TEST(PngEncoder, WritesEveryPictureLayoutOfTheTableUprightWithItsChannels) {
    // Five pixels take 15 bytes at three bytes each and 10 at two, neither a multiple of four.
    constexpr int Width5 = 5, Rows = 3;
    // With no layouts the loop below would pass without checking anything.
    ASSERT_FALSE(PictureLayouts().empty());
    for (const zodazi::OutputLayout layout : PictureLayouts()) {
        const zodazi::ChannelMasks masks = zodazi::ChannelsOf(layout);
        const std::uint32_t channelMasks[3] = {masks.red, masks.green, masks.blue};
        const int pixelBytes = zodazi::PixelBytes(layout);
        SCOPED_TRACE(zodazi::NameOf(layout));
        for (const std::uint32_t mask : channelMasks) {
            // Comes before the first use of Shift, which needs a set bit.
            ASSERT_NE(mask, 0u) << "an RGB output without the place of a channel (ChannelsOf)";
            ASSERT_EQ(mask >> Shift(mask) >> Width(mask), 0u) << "a channel's bits are not contiguous";
            ASSERT_LE(Shift(mask) + Width(mask), 8 * pixelBytes);
        }
        // Overlapping masks would let one channel's bits alter another's in the pixel built below.
        ASSERT_EQ(masks.red & masks.green, 0u);
        ASSERT_EQ((masks.red | masks.green) & masks.blue, 0u);
        const std::size_t stride = static_cast<std::size_t>(zodazi::OutputStride(pixelBytes, Width5));
        for (const int height : {Rows, -Rows}) {
            // Row padding filled, so that a writer reading it shows.
            Bytes bits(stride * Rows, 0xA5);
            for (int y = 0; y < Rows; ++y) {
                // A positive height is stored bottom row first: of three rows, picture row 0 goes
                // to memory row 2. With a negative height it goes to memory row 0.
                const int stored = height < 0 ? y : Rows - 1 - y;
                for (int x = 0; x < Width5; ++x) {
                    std::uint32_t pixel = 0;
                    for (int c = 0; c < 3; ++c)
                        pixel |= ChannelValue(x, y, c, Width(channelMasks[c])) << Shift(channelMasks[c]);
                    // Pixels are stored lowest byte first, the order in which the masks apply to
                    // them.
                    for (int b = 0; b < pixelBytes; ++b)
                        bits[stride * static_cast<std::size_t>(stored) + static_cast<std::size_t>(x * pixelBytes + b)] =
                            static_cast<std::uint8_t>(pixel >> (8 * b));
                }
            }
            Bytes file;
            ASSERT_TRUE(play::EncodePng(layout, Width5, height, bits.data(),
                                        [&file](const std::uint8_t* bytes, std::size_t count) {
                                            file.insert(file.end(), bytes, bytes + count);
                                            return true;
                                        }));
            Picture picture;
            ASSERT_TRUE(ReadPng(file, picture)) << "not a PNG this reader takes";
            ASSERT_EQ(picture.width, static_cast<std::uint32_t>(Width5));
            // The same positive row count is expected for both signs of height.
            ASSERT_EQ(picture.rows, static_cast<std::uint32_t>(Rows));
            for (int y = 0; y < Rows; ++y) {
                for (int x = 0; x < Width5; ++x) {
                    for (int c = 0; c < 3; ++c) {
                        const int bitsOf = Width(channelMasks[c]);
                        const std::uint32_t value = ChannelValue(x, y, c, bitsOf);
                        const std::uint8_t shown = picture.rgb[static_cast<std::size_t>((y * Width5 + x) * 3 + c)];
                        SCOPED_TRACE(testing::Message() << "height " << height << ", pixel " << x << "," << y
                                                        << ", channel " << c);
                        // 8 bits whose top ones are the channel's, full and
                        // none kept so.
                        EXPECT_EQ(static_cast<std::uint32_t>(shown) >> (8 - std::min(bitsOf, 8)),
                                  value >> (bitsOf > 8 ? bitsOf - 8 : 0));
                        if (value == 0) {
                            EXPECT_EQ(shown, 0);
                        }
                        // The comparison of top bits alone would let a 5-bit 31 through as 248;
                        // full must come out as 255.
                        if (value == (1u << bitsOf) - 1) {
                            EXPECT_EQ(shown, 255);
                        }
                    }
                }
            }
        }
    }
}

TEST(PngEncoder, RefusesTheCopyWhichHoldsNoPicture) {
    for (const zodazi::Conversion& conversion : zodazi::Conversions) {
        if (!zodazi::Copies(conversion.input, conversion.output)) continue;
        const Bytes bits(64);
        // The sink accepts everything, so a false result comes from the encoder itself and not
        // from a failed write.
        EXPECT_FALSE(play::EncodePng(conversion.output, 4, 2, bits.data(),
                                     [](const std::uint8_t*, std::size_t) { return true; }));
    }
}

}  // namespace
