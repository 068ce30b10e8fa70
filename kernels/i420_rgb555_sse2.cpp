// I420 to RGB555, SSE2: sixteen columns of both rows a step, one chroma read
// serving the 2x2 blocks of the two rows, then eight columns, then the
// scalar row pair for what is left.
#include "kernels/colour_model.h"
#include "kernels/row_functions.h"
#include "kernels/simd_colour_sse2.h"
#include "kernels/simd_pack_sse2.h"
#include "kernels/simd_prefetch.h"

namespace zodazi {
namespace {

inline Rgb16Words Rgb555Of(__m128i luma, const ChromaLanes& chroma) {
    return PackRgb555Words(ClampChannels(ScaleLumaLanes(luma), chroma));
}

}  // namespace

namespace sse2 {

void I420ToRgb555RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                         const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    PrefetchRowStart(upperRow, 2 * width);
    PrefetchRowStart(lowerRow, 2 * width);
    int x = 0;
    for (; width - x >= 16; x += 16) {
        const ChromaLanes chroma = LoadChromaOfSixteen(cb + x / 2, cr + x / 2);
        const Rgb16Words upper = Rgb555Of(Load16(upperLuma + x), chroma);
        Store16(upperRow + 2 * x, upper.first);
        Store16(upperRow + 2 * x + 16, upper.second);
        const Rgb16Words lower = Rgb555Of(Load16(lowerLuma + x), chroma);
        Store16(lowerRow + 2 * x, lower.first);
        Store16(lowerRow + 2 * x + 16, lower.second);
    }
    if (width - x >= 8) {
        const ChromaLanes chroma = LoadChromaOfEight(cb + x / 2, cr + x / 2);
        Store16(upperRow + 2 * x, Rgb555Of(LoadLow8(upperLuma + x), chroma).first);
        Store16(lowerRow + 2 * x, Rgb555Of(LoadLow8(lowerLuma + x), chroma).first);
        x += 8;
    }
    if (x < width)
        scalar::I420ToRgb555RowPair(upperLuma + x, lowerLuma + x, cb + x / 2, cr + x / 2, upperRow + 2 * x,
                                    lowerRow + 2 * x, width - x);
}

}  // namespace sse2
}  // namespace zodazi
