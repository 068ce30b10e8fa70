// The AVX2 walk of an I420 row pair, shared by its output layouts (internal
// linkage: built with AVX2 enabled).
#pragma once

#include <cstdint>

#include "kernels/row_functions.h"
#include "kernels/simd_colour_avx2.h"
#include "kernels/simd_prefetch.h"
#include "kernels/simd_row_walk_avx2.h"

namespace zodazi {
namespace avx2 {
namespace {

// 32 pixels of each row a step, one chroma read serving the 2x2 blocks of
// both rows. `Layout::Store<Stores>(colours, out)` writes one row's 32
// pixels of `PixelBytes` each; rows narrower than a step go to `Narrow`,
// the scalar row pair.
template <typename Layout, int PixelBytes, I420RowPairFn Narrow>
inline void ConvertI420RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma,
                               const std::uint8_t* cb, const std::uint8_t* cr, std::uint8_t* upperRow,
                               std::uint8_t* lowerRow, int width) {
    if (width < StepPixels) {
        Narrow(upperLuma, lowerLuma, cb, cr, upperRow, lowerRow, width);
        return;
    }
    const FoldedCoefficients k = FoldI420Coefficients();
    const int streamFrom = StreamingStart(upperRow, lowerRow, width, PixelBytes);
    if (streamFrom < 0) {
        PrefetchRowStart(upperRow, PixelBytes * width);
        PrefetchRowStart(lowerRow, PixelBytes * width);
    }
    WalkRow(width, streamFrom,
            [&](int x, auto stores) __attribute__((always_inline)) {
                typedef decltype(stores) Stores;
                const ChromaHalves chroma = I420ChromaOf(cb + x / 2, cr + x / 2, k);
                Layout::template Store<Stores>(I420ColoursOf(upperLuma + x, chroma, k), upperRow + PixelBytes * x);
                Layout::template Store<Stores>(I420ColoursOf(lowerLuma + x, chroma, k), lowerRow + PixelBytes * x);
            });
}

}  // namespace
}  // namespace avx2
}  // namespace zodazi
