// I420 to RGB24 with AVX2: 32 pixels of each row of a pair a step.
#include "kernels/row_functions.h"
#include "kernels/simd_colour_avx2.h"
#include "kernels/simd_output_avx2.h"
#include "kernels/simd_row_walk_avx2.h"

namespace zodazi {
namespace avx2 {

namespace {

template <typename Stores>
inline __attribute__((always_inline)) void StoreRow(const ColourHalves& colours, std::uint8_t* out) {
    StoreBgr24<Stores>(ClampedBytes(colours.first.blue, colours.second.blue),
                       ClampedBytes(colours.first.green, colours.second.green),
                       ClampedBytes(colours.first.red, colours.second.red), out);
}

template <typename Stores>
inline __attribute__((always_inline)) void ConvertStep(const std::uint8_t* upperLuma,
                                                       const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                                                       const std::uint8_t* cr, std::uint8_t* upperRow,
                                                       std::uint8_t* lowerRow, const FoldedCoefficients& k) {
    const ChromaHalves chroma = I420ChromaOf(cb, cr, k);
    StoreRow<Stores>(I420ColoursOf(upperLuma, chroma, k), upperRow);
    StoreRow<Stores>(I420ColoursOf(lowerLuma, chroma, k), lowerRow);
}

}  // namespace

void I420ToRgb24RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                        const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    if (width < StepPixels) {
        scalar::I420ToRgb24RowPair(upperLuma, lowerLuma, cb, cr, upperRow, lowerRow, width);
        return;
    }
    const FoldedCoefficients k = FoldI420Coefficients();
    WalkRow(
        width,
        StreamingStart(upperRow, lowerRow, width, 3, 16), [&](int x, auto stores) __attribute__((always_inline)) {
            ConvertStep<decltype(stores)>(upperLuma + x, lowerLuma + x, cb + x / 2, cr + x / 2, upperRow + 3 * x,
                                          lowerRow + 3 * x, k);
        });
}

}  // namespace avx2
}  // namespace zodazi
