// How every SIMD row covers a row with whole steps, one rule for every
// instruction set (internal linkage: compiled into each set's files).
//
// A row at least one step wide is covered by steps from pixel 0, the last
// one ending flush with the row, so that it may cover pixels the step before
// it already wrote, with the same bytes. A row narrower than one step goes
// to the level below, which has a narrower step or is the scalar row.
#pragma once

#include <cstdint>

namespace zodazi {
namespace simd {
namespace {

// How a step writes its output. A cached inner step may write a few bytes
// past its own pixels, which the next step overwrites; the last step of a
// row writes nothing past it. Streaming steps write past the caches, at
// addresses aligned to the size of each store.
template <bool Streaming, bool RowEnd>
struct StorePolicy {
    static constexpr bool streaming = Streaming;
    static constexpr bool rowEnd = RowEnd;
};
typedef StorePolicy<false, false> CachedStores;
typedef StorePolicy<true, false> StreamingStores;
typedef StorePolicy<false, true> RowEndStores;

// Calls step(x, policy) for steps of `StepPixels` covering pixels 0 to
// width - 1 (width at least StepPixels). From `streamFrom` on (when it is
// not -1), the inner steps stream; the steps before and after that run go
// through the caches. Nothing orders the streamed bytes here: the frame's
// walk does, once after its last row (streamed_stores.h), since a fence
// after every row waits for the row's lines to reach memory, which cost
// 4K frames a fifth of their speed.
template <int StepPixels, typename Step>
inline __attribute__((always_inline)) void WalkRow(int width, int streamFrom, Step step) {
    const int last = width - StepPixels;
    if (streamFrom < 0) {
        for (int x = 0; x < last; x += StepPixels) step(x, CachedStores());
        step(last, RowEndStores());
        return;
    }
    if (streamFrom > 0) step(0, CachedStores());
    int x = streamFrom;
    for (; x <= last; x += StepPixels) step(x, StreamingStores());
    if (x - StepPixels < last) step(last, RowEndStores());
}

// Rows this wide belong to 4K-class frames, whose source and output together
// outgrow the processor's last-level cache: their output is written past the
// caches, which saves reading every destination line before overwriting it
// and makes bottom-up frames no slower than top-down ones. Frames up to 2560
// wide measured faster through the caches (1080p rows streamed, with one
// fence a frame: 0.58-0.95 of their speed through the caches).
constexpr int StreamingWidth = 3072;

// The first even pixel below `StepPixels` from which every store of
// `Alignment` bytes lands aligned in both output rows (the same row twice
// for a single row), or -1 when there is none or the row is too narrow to
// stream.
template <int StepPixels, int Alignment>
inline int StreamingStart(const std::uint8_t* row, const std::uint8_t* otherRow, int width, int pixelBytes) {
    if (width < StreamingWidth) return -1;
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(row), b = reinterpret_cast<std::uintptr_t>(otherRow);
    for (int x = 0; x < StepPixels; x += 2) {
        const std::uintptr_t offset = static_cast<std::uintptr_t>(pixelBytes * x);
        if ((a + offset) % Alignment == 0 && (b + offset) % Alignment == 0) return x;
    }
    return -1;
}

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
}  // namespace simd
}  // namespace zodazi
