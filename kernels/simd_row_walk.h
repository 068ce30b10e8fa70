// How every SIMD row covers a row with whole steps, one rule for every
// instruction set (internal linkage: compiled into each set's files).
//
// A row at least one step wide is covered by steps from pixel 0, the last
// one ending flush with the row, so that it may cover pixels the step before
// it already wrote, with the same bytes. A row narrower than one step goes
// to the level below, which has a narrower step or is the scalar row. A
// streamed row is covered by streamed steps from its first pixel on a line
// to the last whole line they reach, and its pixels before and after them
// by the level below, as rows of their own.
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
// width - 1 (width at least StepPixels), through the caches.
template <int StepPixels, typename Step>
inline __attribute__((always_inline)) void WalkRow(int width, Step step) {
    const int last = width - StepPixels;
    for (int x = 0; x < last; x += StepPixels) step(x, CachedStores());
    step(last, RowEndStores());
}

// Rows this wide belong to 4K-class frames, whose source and output together
// outgrow the processor's last-level cache: their output is written past the
// caches, which saves reading every destination line before overwriting it
// and makes bottom-up frames no slower than top-down ones. Frames up to 2560
// wide measured faster through the caches (1080p rows streamed, with one
// fence a frame: 0.58-0.95 of their speed through the caches).
constexpr int StreamingWidth = 3072;

// Streamed stores fill whole cache lines, and no line a row streams is one
// it also writes through the caches: a line written through the caches and
// then past them (as a step through the caches before the first aligned
// store left two a row) must leave the caches first, and 4K frames whose
// rows did not start on a line measured 0.6-0.9 of the speed of frames
// whose rows did.
constexpr int LineBytes = 64;

// The first even pixel from which every line of both output rows (the same
// row twice for a single row) starts on a line, or -1 when there is none or
// the row is too narrow to stream.
inline int StreamingStart(const std::uint8_t* row, const std::uint8_t* otherRow, int width, int pixelBytes) {
    if (width < StreamingWidth) return -1;
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(row), b = reinterpret_cast<std::uintptr_t>(otherRow);
    for (int x = 0; x < LineBytes; x += 2) {
        const std::uintptr_t offset = static_cast<std::uintptr_t>(pixelBytes * x);
        if ((a + offset) % LineBytes == 0 && (b + offset) % LineBytes == 0) return x;
    }
    return -1;
}

// Calls step(x, StreamingStores()) for steps of `StepPixels` from pixel
// `streamFrom` (a StreamingStart) as far as whole steps reach whole lines
// within the row, and returns the pixel where they end. Nothing orders the
// streamed bytes here: the frame's walk does, once after its last row
// (streamed_stores.h), since a fence after every row waits for the row's
// lines to reach memory, which cost 4K frames a fifth of their speed.
template <int StepPixels, typename Step>
inline __attribute__((always_inline)) int WalkStreamed(int width, int streamFrom, int pixelBytes, Step step) {
    int steps = (width - streamFrom) / StepPixels;
    while (steps > 0 && steps * StepPixels * pixelBytes % LineBytes != 0) --steps;
    const int end = streamFrom + steps * StepPixels;
    for (int x = streamFrom; x < end; x += StepPixels) step(x, StreamingStores());
    return end;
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
