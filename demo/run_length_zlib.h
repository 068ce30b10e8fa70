// A zlib stream of one deflate block with the fixed codes, where a byte
// repeating the one before it three times or more becomes a match at
// distance 1, as zlib's run-length strategy does. A PNG row filtered by its
// left neighbour turns every flat stretch of a picture into zeros, which
// this shrinks a hundredfold; noise costs about an eighth more than stored
// bytes. No compression library is needed. The bytes go in a piece at a
// time and the stream comes out as it grows, so neither is held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace play {

class RunLengthZlib {
public:
    // The stream is appended to `out`, which the caller may empty at will.
    explicit RunLengthZlib(std::vector<std::uint8_t>& out);
    void Add(const std::uint8_t* bytes, std::size_t count);
    // Ends the block and appends the checksum.
    void Finish();

private:
    void PutBit(std::uint32_t bit);
    void Put(std::uint32_t value, int count);
    void PutCode(std::uint32_t code, int length);
    void PutSymbol(unsigned symbol);
    void PutRepeat(unsigned length);

    std::vector<std::uint8_t>& out_;
    std::uint8_t pending_ = 0;
    int used_ = 0;
    bool started_ = false;
    std::uint8_t last_ = 0;
    std::uint32_t adlerA_ = 1, adlerB_ = 0;
};

}  // namespace play
