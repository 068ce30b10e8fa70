// A caller's headers, records and pixels for the driver tests, each in a
// block that ends flush against a no-access page, so that a read or write
// past what the caller owns faults instead of passing unseen, with a
// snapshot that tells whether the driver changed anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win_types.h"
#include "tests/guarded_buffer.h"

namespace driver_test {

class GuardedBlock {
public:
    // `contents` fills the first bytes, as many as the block holds; `fill`
    // the rest.
    GuardedBlock(std::size_t size, const void* contents, std::size_t contentBytes, std::uint8_t fill = 0xC3)
        : memory_(size, kernel_test::Guard::PageAfter) {
        std::memset(memory_.data(), fill, size);
        if (contents) std::memcpy(memory_.data(), contents, contentBytes < size ? contentBytes : size);
        snapshot_.assign(memory_.data(), memory_.data() + size);
    }

    std::uint8_t* data() const { return memory_.data(); }
    std::size_t size() const { return memory_.size(); }
    bool Unchanged() const {
        return std::memcmp(memory_.data(), snapshot_.data(), snapshot_.size()) == 0 && !memory_.FirstDamagedCanary();
    }

private:
    kernel_test::GuardedBuffer memory_;
    std::vector<std::uint8_t> snapshot_;
};

// A header in a block of `blockBytes`: the whole record by default, or only
// the bytes its biSize claims, as a caller with a short header owns.
class GuardedHeader {
public:
    explicit GuardedHeader(const BITMAPINFOHEADER& header, std::size_t blockBytes = sizeof(BITMAPINFOHEADER))
        : block_(blockBytes, &header, sizeof(header)) {}

    BITMAPINFOHEADER* get() const { return reinterpret_cast<BITMAPINFOHEADER*>(block_.data()); }
    bool Unchanged() const { return block_.Unchanged(); }

private:
    GuardedBlock block_;
};

// Pixels of `size` bytes, all `fill`.
class GuardedPixels {
public:
    GuardedPixels(std::size_t size, std::uint8_t fill) : block_(size, nullptr, 0, fill) {}

    std::uint8_t* data() const { return block_.data(); }
    std::size_t size() const { return block_.size(); }
    bool Unchanged() const { return block_.Unchanged(); }

private:
    GuardedBlock block_;
};

}  // namespace driver_test
