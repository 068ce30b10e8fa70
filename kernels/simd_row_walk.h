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

// Streamed stores fill whole cache lines, and no line a row streams is one
// it also writes through the caches: a line written both ways must leave
// the caches before its streamed bytes combine, and 4K frames whose rows
// started 16 or 32 bytes past a line, streamed from the first aligned store
// with their ends through the caches, measured down to 0.54 of the speed
// of frames on lines through the DLLs (RGB24 outputs 0.54-0.69), and 0.75
// to 1.06 streamed by whole lines.
constexpr int LineBytes = 64;

// The fewest units of `UnitBytes` that together fill whole lines.
template <int UnitBytes>
constexpr int UnitsPerLines() {
    int units = 1;
    while (units * UnitBytes % LineBytes != 0) ++units;
    return units;
}

// The whole lines a streamed row fills with steps of `StepPixels`, from
// `lineFrom` (a StreamingStart) to `end`; the pixels before and after are
// left to the caller.
struct StreamedLines {
    int from;
    int end;
};

template <int StepPixels, int PixelBytes>
inline StreamedLines WholeLines(int width, int lineFrom) {
    constexpr int lineSteps = UnitsPerLines<StepPixels * PixelBytes>();
    const int steps = lineFrom > width ? 0 : (width - lineFrom) / (lineSteps * StepPixels) * lineSteps;
    return {lineFrom, lineFrom + steps * StepPixels};
}

// The streamed steps of a row from `lineFrom` (a StreamingStart), over whole
// lines only, the steps up to the first line they stream and from the end
// of the last through the caches, each end at least one step wide, so that
// no step through the caches writes into a streamed line. False, with
// nothing called, for a row too narrow for that.
template <int StepPixels, int PixelBytes, typename Step>
inline __attribute__((always_inline)) bool WalkStreamed(int width, int lineFrom, Step step) {
    constexpr int linePixels = 2 * UnitsPerLines<2 * PixelBytes>();
    constexpr int lineSteps = UnitsPerLines<StepPixels * PixelBytes>();
    int from = lineFrom;
    if (from > 0 && from < StepPixels) from += (StepPixels - from + linePixels - 1) / linePixels * linePixels;
    int end = WholeLines<StepPixels, PixelBytes>(width, from).end;
    if (end != width && width - end < StepPixels) end -= lineSteps * StepPixels;
    if (end <= from) return false;
    if (from > 0) {
        for (int x = 0; x < from - StepPixels; x += StepPixels) step(x, CachedStores());
        step(from - StepPixels, RowEndStores());
    }
    for (int x = from; x < end; x += StepPixels) step(x, StreamingStores());
    if (end == width) return true;
    const int last = width - StepPixels;
    for (int x = end; x < last; x += StepPixels) step(x, CachedStores());
    step(last, RowEndStores());
    return true;
}

// Calls step(x, policy) for steps of `StepPixels` covering pixels 0 to
// width - 1 (width at least StepPixels). From `streamFrom` on (when it is
// not -1: an even pixel that starts a line, a StreamingStart), the steps
// stream as WalkStreamed says; the others go through the caches, from
// `cachedFrom` on when it is above 0 (a LineStart), with one step at pixel
// 0 before it, so that every store but that step's and the last starts on
// a line. Nothing orders the streamed bytes here: the frame's walk does,
// once after its last row (streamed_stores.h), since a fence after every
// row waits for the row's lines to reach memory, which cost 4K frames a
// fifth of their speed.
template <int StepPixels, int PixelBytes, typename Step>
inline __attribute__((always_inline)) void WalkRow(int width, int streamFrom, Step step, int cachedFrom = 0) {
    if (streamFrom >= 0 && WalkStreamed<StepPixels, PixelBytes>(width, streamFrom, step)) return;
    const int last = width - StepPixels;
    int x = 0;
    if (cachedFrom > 0 && cachedFrom < last) {
        step(0, CachedStores());
        x = cachedFrom;
    }
    for (; x < last; x += StepPixels) step(x, CachedStores());
    step(last, RowEndStores());
}

// Rows this wide belong to 4K-class frames, whose source and output together
// outgrow the processor's last-level cache: their output is written past the
// caches, which saves reading every destination line before overwriting it
// and makes bottom-up frames no slower than top-down ones. Frames up to 2560
// wide measured faster through the caches (1080p rows streamed, with one
// fence a frame: 0.58-0.95 of their speed through the caches).
constexpr int StreamingWidth = 3072;

// For each offset of a row from a line, the first even pixel of `PixelBytes`
// that starts one, or -1: looked up, since a search of up to 32 pixels a row
// costs some 100 cycles, and a 4K row pair takes some 2500.
template <int PixelBytes>
struct LineStarts {
    constexpr LineStarts() : pixel() {
        for (int offset = 0; offset < LineBytes; ++offset) {
            pixel[offset] = -1;
            for (int x = LineBytes - 2; x >= 0; x -= 2)
                if ((offset + PixelBytes * x) % LineBytes == 0) pixel[offset] = x;
        }
    }
    int pixel[LineBytes];
};

// The first even pixel from which both output rows (the same row twice for
// a single row) start on a line, or -1 when there is none.
template <int PixelBytes>
inline int LineStart(const std::uint8_t* row, const std::uint8_t* otherRow) {
    static constexpr LineStarts<PixelBytes> starts;
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(row) % LineBytes;
    return a == reinterpret_cast<std::uintptr_t>(otherRow) % LineBytes ? starts.pixel[a] : -1;
}

// The same for a row wide enough to stream, or -1.
template <int PixelBytes>
inline int StreamingStart(const std::uint8_t* row, const std::uint8_t* otherRow, int width) {
    return width < StreamingWidth ? -1 : LineStart<PixelBytes>(row, otherRow);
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
