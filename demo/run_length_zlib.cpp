/*
 * Compresses bytes into a zlib stream by replacing runs of one value with matches at distance 1.
 * RunLengthZlib scans the input once, sending literals through PutSymbol and runs through
 * PutRepeat, and both write into a shared BitWriter. The writer must be flushed after the end
 * symbol and before the checksum, which is appended to the same vector as whole bytes.
 */
#include "demo/run_length_zlib.h"

namespace play {

namespace {

// Bits go into bytes from the lowest up; Huffman codes go in from their
// highest bit, everything else from its lowest.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) PutBit((value >> i) & 1);
    }
    void PutCode(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1);
    }
    // Pads a partly filled byte with zero bits; on a byte boundary it writes nothing.
    void Flush() {
        if (used_ != 0) out_.push_back(pending_);
        pending_ = 0, used_ = 0;
    }

private:
    void PutBit(std::uint32_t bit) {
        pending_ = static_cast<std::uint8_t>(pending_ | (bit << used_));
        if (++used_ == 8) Flush();
    }
    std::vector<std::uint8_t>& out_;
    std::uint8_t pending_ = 0;
    int used_ = 0;
};

// The fixed literal/length code of a symbol (0-287).
void PutSymbol(BitWriter& bits, unsigned symbol) {
    if (symbol < 144) bits.PutCode(0x30 + symbol, 8);
    else if (symbol < 256) bits.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280) bits.PutCode(symbol - 256, 7);
    else bits.PutCode(0xC0 + symbol - 280, 8);
}

// Lengths 3 to 258: codes 257 to 285, each a base and extra bits.
constexpr unsigned LengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr unsigned LongestMatch = 258;

// Needs a length of 3 to 258, or the search would run below the first base. A length of 100 stops
// at base 99, index 22: symbol 279, then the remainder 1 in 4 extra bits.
void PutRepeat(BitWriter& bits, unsigned length) {
    unsigned code = sizeof LengthBase / sizeof LengthBase[0] - 1;
    while (LengthBase[code] > length) --code;
    PutSymbol(bits, 257 + code);
    bits.Put(length - LengthBase[code], LengthExtra[code]);
    bits.PutCode(0, 5);  // distance 1
}

}  // namespace

std::vector<std::uint8_t> RunLengthZlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    BitWriter bits(out);
    bits.Put(1, 1);  // the last block
    bits.Put(1, 2);  // fixed codes
    std::size_t at = 0;
    while (at < raw.size()) {
        std::size_t run = 0;
        // The first byte has no predecessor, so it is always a literal. 600 equal bytes become one
        // literal and matches of 258, 258 and 83.
        if (at > 0)
            while (run < LongestMatch && at + run < raw.size() && raw[at + run] == raw[at - 1]) ++run;
        if (run >= 3) {
            PutRepeat(bits, static_cast<unsigned>(run));
            at += run;
        } else {
            PutSymbol(bits, raw[at++]);
        }
    }
    PutSymbol(bits, 256);  // end of block
    bits.Flush();

    // Adler-32 of the uncompressed bytes: b adds up the values of a, so a must be updated first.
    // Empty input gives 1.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = (b << 16) | a;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(adler >> shift));
    return out;
}

}  // namespace play
