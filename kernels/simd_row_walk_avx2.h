// How the AVX2 rows cover a row with 32-pixel steps (internal linkage: built
// with AVX2 enabled).
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/simd_output_avx2.h"

namespace zodazi {
namespace avx2 {
namespace {

constexpr int StepPixels = 32;

// Rows this wide belong to 4K-class frames, whose source and output together
// outgrow the processor's last-level cache: their output is written past the
// caches, which saves reading every destination line before overwriting it
// and makes bottom-up frames no slower than top-down ones. Frames up to 2560
// wide measured faster through the caches.
constexpr int StreamingWidth = 3072;

// Every step stores whole 32-byte blocks; streamed ones must be aligned.
constexpr int StreamingAlignment = 32;

// The first even pixel from which the stores of every step are aligned in
// both output rows (the same row twice for a single row), or -1 when there
// is none or the row is too narrow to stream.
inline int StreamingStart(const std::uint8_t* row, const std::uint8_t* otherRow, int width, int pixelBytes) {
    if (width < StreamingWidth) return -1;
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(row), b = reinterpret_cast<std::uintptr_t>(otherRow);
    for (int x = 0; x < StepPixels; x += 2) {
        const std::uintptr_t offset = static_cast<std::uintptr_t>(pixelBytes * x);
        if ((a + offset) % StreamingAlignment == 0 && (b + offset) % StreamingAlignment == 0) return x;
    }
    return -1;
}

// Calls step(x, stores) for steps covering pixels 0 to width - 1 (width at
// least StepPixels). The last step ends flush with the row and may cover
// pixels the step before it already wrote, with the same bytes. From
// `streamFrom` on (when it is not -1), steps stream; the steps before and
// after that run go through the caches, and a fence orders the streamed
// bytes before anything the caller stores next.
template <typename Step>
inline __attribute__((always_inline)) void WalkRow(int width, int streamFrom, Step step) {
    const int last = width - StepPixels;
    if (streamFrom < 0) {
        for (int x = 0;; x = x + StepPixels < last ? x + StepPixels : last) {
            step(x, CachedStores());
            if (x == last) return;
        }
    }
    if (streamFrom > 0) step(0, CachedStores());
    int x = streamFrom;
    for (; x <= last; x += StepPixels) step(x, StreamingStores());
    if (x - StepPixels < last) step(last, CachedStores());
    _mm_sfence();
}

}  // namespace
}  // namespace avx2
}  // namespace zodazi
