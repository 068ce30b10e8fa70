// I420 to RGB24, SSE2: sixteen columns of both rows a step, one chroma read
// serving the 2x2 blocks of the two rows, then eight columns, then the
// scalar row pair for what is left.
#include "kernels/colour_model.h"
#include "kernels/row_functions.h"
#include "kernels/simd_colour_sse2.h"
#include "kernels/simd_pack_sse2.h"
#include "kernels/simd_prefetch.h"

namespace zodazi {
namespace {

inline Bgr24Pairs Bgr24Of(__m128i luma, const ChromaLanes& chroma) {
    return InterleaveBgr24(ScaleLumaLanes(luma), chroma);
}

}  // namespace

namespace sse2 {

void I420ToRgb24RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                        const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    PrefetchRowStart(upperRow, 3 * width);
    PrefetchRowStart(lowerRow, 3 * width);
    int x = 0;
    for (; width - x >= 16; x += 16) {
        const ChromaLanes chroma = LoadChromaOfSixteen(cb + x / 2, cr + x / 2);
        const bool rowEnd = width - x == 16;
        StoreBgr24Sixteen(Bgr24Of(Load16(upperLuma + x), chroma), upperRow + 3 * x, rowEnd);
        StoreBgr24Sixteen(Bgr24Of(Load16(lowerLuma + x), chroma), lowerRow + 3 * x, rowEnd);
    }
    if (width - x >= 8) {
        const ChromaLanes chroma = LoadChromaOfEight(cb + x / 2, cr + x / 2);
        const bool rowEnd = width - x == 8;
        StoreBgr24Eight(Bgr24Of(LoadLow8(upperLuma + x), chroma), upperRow + 3 * x, rowEnd);
        StoreBgr24Eight(Bgr24Of(LoadLow8(lowerLuma + x), chroma), lowerRow + 3 * x, rowEnd);
        x += 8;
    }
    if (x < width)
        scalar::I420ToRgb24RowPair(upperLuma + x, lowerLuma + x, cb + x / 2, cr + x / 2, upperRow + 3 * x,
                                   lowerRow + 3 * x, width - x);
}

}  // namespace sse2
}  // namespace zodazi
