// A zeroed heap buffer on a cache-line boundary, so that no route is timed
// on an alignment another route did not get, with room after it for its
// bytes moved to any offset from the line (line_offsets.h).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "bench/line_offsets.h"

namespace zodazi_bench {

class AlignedBuffer {
public:
    explicit AlignedBuffer(std::size_t bytes) : storage(nullptr, std::free), bytes(bytes) {
        const std::size_t rounded = (bytes + LineOffsetSlack + Alignment - 1) / Alignment * Alignment;
        storage.reset(static_cast<std::uint8_t*>(std::aligned_alloc(Alignment, rounded ? rounded : Alignment)));
        if (!storage) throw std::bad_alloc();
        std::memset(storage.get(), 0, rounded);
    }

    std::uint8_t* data() const { return storage.get(); }
    std::size_t size() const { return bytes; }

private:
    static constexpr std::size_t Alignment = 64;
    std::unique_ptr<std::uint8_t, void (*)(void*)> storage;
    std::size_t bytes;
};

}  // namespace zodazi_bench
