// YUY2 to RGB555 and RGB565, SSE2: sixteen pixels a step, then eight, then
// the scalar per-pixel step for what is left of the row.
#include "kernels/colour_model.h"
#include "kernels/row_functions.h"
#include "kernels/simd_colour_sse2.h"
#include "kernels/simd_pack_sse2.h"

namespace zodazi {
namespace {

template <Rgb16Words (*PackWords)(const ChannelBytes&), std::uint16_t (*PackPixel)(int, const ChromaTerms&)>
void ConvertRow16(const std::uint8_t* source, std::uint8_t* destination, int width) {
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
    for (; x < width; x += 2) {
        const std::uint8_t* pair = source + 2 * x;
        const ChromaTerms terms = ChromaTermsOf(pair[1], pair[3]);
        StoreWord(PackPixel(ScaledLuma(pair[0]), terms), destination + 2 * x);
        StoreWord(PackPixel(ScaledLuma(pair[2]), terms), destination + 2 * x + 2);
    }
}

}  // namespace

namespace sse2 {

void Yuy2ToRgb555Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow16<PackRgb555Words, PackRgb555>(source, destination, width);
}

void Yuy2ToRgb565Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow16<PackRgb565Words, PackRgb565>(source, destination, width);
}

}  // namespace sse2
}  // namespace zodazi
