// A zlib stream of one deflate block with the fixed codes, where a byte
// repeating the one before it three times or more becomes a match at
// distance 1, as zlib's run-length strategy does. A PNG row filtered by its
// left neighbour turns every flat stretch of a picture into zeros, which
// this shrinks a hundredfold; noise costs about an eighth more than stored
// bytes. No compression library is needed.
#pragma once

#include <cstdint>
#include <vector>

namespace play {

std::vector<std::uint8_t> RunLengthZlib(const std::vector<std::uint8_t>& raw);

}  // namespace play
