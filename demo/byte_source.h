// Bytes read by offset from something of a known size: the movie file for
// the player, a buffer for the parser's fuzz target. The walk and the index
// read through it alone, so they build and run anywhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace play {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Exactly `bytes` bytes from `offset` into `destination`; false when the
    // source does not hold them or cannot be read.
    virtual bool Read(std::uint64_t offset, void* destination, std::size_t bytes) const = 0;
};

}  // namespace play
