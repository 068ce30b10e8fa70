#include "demo/run_length_zlib.h"

namespace play {

namespace {

// Lengths 3 to 258: codes 257 to 285, each a base and extra bits.
constexpr unsigned LengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr unsigned LongestMatch = 258;
constexpr std::uint32_t AdlerModulus = 65521;

}  // namespace

RunLengthZlib::RunLengthZlib(std::vector<std::uint8_t>& out) : out_(out) {
    out_.push_back(0x78), out_.push_back(0x01);
    Put(1, 1);  // the last block
    Put(1, 2);  // fixed codes
}

// Bits go into bytes from the lowest up; Huffman codes go in from their
// highest bit, everything else from its lowest.
void RunLengthZlib::PutBit(std::uint32_t bit) {
    pending_ = static_cast<std::uint8_t>(pending_ | (bit << used_));
    if (++used_ == 8) {
        out_.push_back(pending_);
        pending_ = 0, used_ = 0;
    }
}

void RunLengthZlib::Put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) PutBit((value >> i) & 1);
}

void RunLengthZlib::PutCode(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1);
}

// The fixed literal/length code of a symbol (0-287).
void RunLengthZlib::PutSymbol(unsigned symbol) {
    if (symbol < 144) PutCode(0x30 + symbol, 8);
    else if (symbol < 256) PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280) PutCode(symbol - 256, 7);
    else PutCode(0xC0 + symbol - 280, 8);
}

void RunLengthZlib::PutRepeat(unsigned length) {
    unsigned code = sizeof LengthBase / sizeof LengthBase[0] - 1;
    while (LengthBase[code] > length) --code;
    PutSymbol(257 + code);
    Put(length - LengthBase[code], LengthExtra[code]);
    PutCode(0, 5);  // distance 1
}

void RunLengthZlib::Add(const std::uint8_t* bytes, std::size_t count) {
    std::size_t at = 0;
    while (at < count) {
        // A run repeats the byte before it, which may be the last one added.
        std::size_t run = 0;
        if (started_)
            while (run < LongestMatch && at + run < count && bytes[at + run] == last_) ++run;
        if (run >= 3) {
            PutRepeat(static_cast<unsigned>(run));
            at += run;
        } else {
            last_ = bytes[at++];
            PutSymbol(last_);
        }
        started_ = true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        adlerA_ = (adlerA_ + bytes[i]) % AdlerModulus;
        adlerB_ = (adlerB_ + adlerA_) % AdlerModulus;
    }
}

void RunLengthZlib::Finish() {
    PutSymbol(256);  // end of block
    if (used_ != 0) out_.push_back(pending_);
    pending_ = 0, used_ = 0;
    const std::uint32_t adler = (adlerB_ << 16) | adlerA_;
    for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(static_cast<std::uint8_t>(adler >> shift));
}

}  // namespace play
