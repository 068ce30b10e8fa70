// A request for the first lines of an output row before it is written, for
// the SIMD rows (internal linkage).
#pragma once

#include <cstdint>

namespace zodazi {
namespace {

// The rows of a frame are written one after another, a bottom-up frame's
// from the last row upward, so the hardware prefetcher meets a new stream
// at every row and starts it late: bottom-up 1080p frames measured some 15%
// slower than top-down until each row asked for its first lines up front.
// Streamed rows do not ask: they are written past the caches.
constexpr int RowStartPrefetchBytes = 1024;

inline void PrefetchRowStart(std::uint8_t* row, int rowBytes) {
    const int end = rowBytes < RowStartPrefetchBytes ? rowBytes : RowStartPrefetchBytes;
    for (int at = 0; at < end; at += 64) __builtin_prefetch(row + at, 1);
}

}  // namespace
}  // namespace zodazi
