// YUY2 to RGB555 and RGB565, SSE2: sixteen pixels a step, then eight, then
// the scalar row for what is left.
#include "kernels/colour_model.h"
#include "kernels/row_functions.h"
#include "kernels/simd_colour_sse2.h"
#include "kernels/simd_pack_sse2.h"
#include "kernels/simd_prefetch.h"

namespace zodazi {
namespace {

// `Tail` is the scalar row, for what is left past the last eight.
template <Rgb16Words (*PackWords)(const ChannelBytes&), Yuy2RowFn Tail>
void ConvertRow16(const std::uint8_t* source, std::uint8_t* destination, int width) {
    PrefetchRowStart(destination, 2 * width);
    int x = 0;
    for (; width - x >= 16; x += 16) {
        const Yuy2Split split = SplitYuy2(Load16(source + 2 * x), Load16(source + 2 * x + 16));
        const Rgb16Words words = PackWords(ClampChannels(split.luma, split.chroma));
        Store16(destination + 2 * x, words.first);
        Store16(destination + 2 * x + 16, words.second);
    }
    if (width - x >= 8) {
        const Yuy2Split split = SplitYuy2(Load16(source + 2 * x), _mm_setzero_si128());
        Store16(destination + 2 * x, PackWords(ClampChannels(split.luma, split.chroma)).first);
        x += 8;
    }
    if (x < width) Tail(source + 2 * x, destination + 2 * x, width - x);
}

}  // namespace

namespace sse2 {

void Yuy2ToRgb555Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow16<PackRgb555Words, scalar::Yuy2ToRgb555Row>(source, destination, width);
}

void Yuy2ToRgb565Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow16<PackRgb565Words, scalar::Yuy2ToRgb565Row>(source, destination, width);
}

}  // namespace sse2
}  // namespace zodazi
