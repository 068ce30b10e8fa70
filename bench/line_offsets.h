// Where hosts put frames: a Windows heap's large blocks start 16 or 32 bytes
// past a cache line (the block's header before them), and so do most
// samples and buffers a program hands the driver. Every size is timed with
// its source and destination at each of these offsets from a line, the
// aligned figure beside the others.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zodazi_bench {

constexpr int LineBytes = 64;
constexpr int LineOffsets[] = {0, 16, 32};

// Bytes a buffer needs beyond its frame so that the frame fits at any of
// the offsets, wherever the allocator put the buffer.
constexpr std::size_t LineOffsetSlack = 2 * LineBytes;

// The first address at `offset` past a line at or after `buffer`.
inline std::uint8_t* AtLineOffset(std::uint8_t* buffer, int offset) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t line = (at + LineBytes - 1) / LineBytes * LineBytes;
    return buffer + (line - at) + static_cast<std::uintptr_t>(offset);
}

}  // namespace zodazi_bench
