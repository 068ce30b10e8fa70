// Reads a fuzz input front to back, little-endian. Past the end every value
// reads as zero, so a cut-off input still decodes to whole messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return position_ >= size_; }

    std::uint8_t U8() { return AtEnd() ? 0 : data_[position_++]; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(U8() | U8() << 8); }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | static_cast<std::uint32_t>(U16()) << 16;
    }
    std::int32_t I32() {
        const std::uint32_t bits = U32();
        std::int32_t value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    void Bytes(void* out, std::size_t count) {
        std::uint8_t* bytes = static_cast<std::uint8_t*>(out);
        for (std::size_t i = 0; i < count; ++i) bytes[i] = U8();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace fuzz
