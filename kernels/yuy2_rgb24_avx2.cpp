// YUY2 to RGB24 with AVX2, 32 pixels a step.
#include "kernels/row_functions.h"
#include "kernels/simd_colour_avx2.h"
#include "kernels/simd_output_avx2.h"
#include "kernels/simd_prefetch.h"
#include "kernels/simd_row_walk_avx2.h"

namespace zodazi {
namespace avx2 {

namespace {

// Source bytes 0-15 go with 32-47 and 16-31 with 48-63 (pixels 0-7 with
// 16-23, 8-15 with 24-31), so that narrowing the two yields pixels 0-15 in
// the low half and 16-31 in the high half, as the interleave wants them.
template <typename Stores>
inline __attribute__((always_inline)) void ConvertStep(const std::uint8_t* source, std::uint8_t* out,
                                                       const FoldedCoefficients& k) {
    const __m128i* half = reinterpret_cast<const __m128i*>(source);
    const ColourLanes a = Yuy2ColoursOf(_mm256_loadu2_m128i(half + 2, half + 0), k);
    const ColourLanes b = Yuy2ColoursOf(_mm256_loadu2_m128i(half + 3, half + 1), k);
    StoreBgr24<Stores>(ClampedBytes(a.blue, b.blue), ClampedBytes(a.green, b.green), ClampedBytes(a.red, b.red),
                       out);
}

}  // namespace

void Yuy2ToRgb24Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    if (width < StepPixels) {
        scalar::Yuy2ToRgb24Row(source, destination, width);
        return;
    }
    const FoldedCoefficients k = FoldYuy2Coefficients();
    const int streamFrom = StreamingStart(destination, destination, width, 3);
    if (streamFrom < 0) PrefetchRowStart(destination, 3 * width);
    WalkRow(
        width, streamFrom,
        [&](int x, auto stores) __attribute__((always_inline)) {
            ConvertStep<decltype(stores)>(source + 2 * x, destination + 3 * x, k);
        });
}

}  // namespace avx2
}  // namespace zodazi
