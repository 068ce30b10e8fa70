// YUY2 to RGB24, SSE2: sixteen pixels a step, then eight, then the scalar
// row for what is left.
#include "kernels/colour_model.h"
#include "kernels/row_functions.h"
#include "kernels/simd_colour_sse2.h"
#include "kernels/simd_pack_sse2.h"
#include "kernels/simd_prefetch.h"

namespace zodazi {
namespace sse2 {

void Yuy2ToRgb24Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    PrefetchRowStart(destination, 3 * width);
    int x = 0;
    for (; width - x >= 16; x += 16) {
        const Yuy2Split split = SplitYuy2(Load16(source + 2 * x), Load16(source + 2 * x + 16));
        StoreBgr24Sixteen(InterleaveBgr24(split.luma, split.chroma), destination + 3 * x, width - x == 16);
    }
    if (width - x >= 8) {
        const Yuy2Split split = SplitYuy2(Load16(source + 2 * x), _mm_setzero_si128());
        StoreBgr24Eight(InterleaveBgr24(split.luma, split.chroma), destination + 3 * x, width - x == 8);
        x += 8;
    }
    if (x < width) scalar::Yuy2ToRgb24Row(source + 2 * x, destination + 3 * x, width - x);
}

}  // namespace sse2
}  // namespace zodazi
