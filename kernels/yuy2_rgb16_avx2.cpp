// YUY2 to RGB555 and RGB565 with AVX2, 32 pixels a step.
#include "kernels/row_functions.h"
#include "kernels/simd_colour_avx2.h"
#include "kernels/simd_output_avx2.h"
#include "kernels/simd_prefetch.h"
#include "kernels/simd_row_walk_avx2.h"

namespace zodazi {
namespace avx2 {

namespace {

typedef WordBytes (*WordPacker)(__m256i blue, __m256i green, __m256i red);

// Narrowing pixels 0-15 with 16-31 puts 0-7, 16-23 in the low half and
// 8-15, 24-31 in the high half, so the low-byte and high-byte interleaves
// give pixels 0-15 and 16-31 in memory order.
template <WordPacker Pack, typename Stores>
inline __attribute__((always_inline)) void ConvertStep(const std::uint8_t* source, std::uint8_t* out,
                                                       const FoldedCoefficients& k) {
    const __m256i* in = reinterpret_cast<const __m256i*>(source);
    const ColourLanes a = Yuy2ColoursOf(_mm256_loadu_si256(in), k);
    const ColourLanes b = Yuy2ColoursOf(_mm256_loadu_si256(in + 1), k);
    const WordBytes words =
        Pack(ClampedBytes(a.blue, b.blue), ClampedBytes(a.green, b.green), ClampedBytes(a.red, b.red));
    Stores::Put32(out, _mm256_unpacklo_epi8(words.low, words.high));
    Stores::Put32(out + 32, _mm256_unpackhi_epi8(words.low, words.high));
}

// Rows narrower than one step go to `Narrow`, the scalar row.
template <WordPacker Pack, Yuy2RowFn Narrow>
void ConvertRow(const std::uint8_t* source, std::uint8_t* destination, int width) {
    if (width < StepPixels) {
        Narrow(source, destination, width);
        return;
    }
    const FoldedCoefficients k = FoldYuy2Coefficients();
    const int streamFrom = StreamingStart(destination, destination, width, 2);
    if (streamFrom < 0) PrefetchRowStart(destination, 2 * width);
    WalkRow(
        width, streamFrom,
        [&](int x, auto stores) __attribute__((always_inline)) {
            ConvertStep<Pack, decltype(stores)>(source + 2 * x, destination + 2 * x, k);
        });
}

}  // namespace

void Yuy2ToRgb555Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow<Rgb555Bytes, scalar::Yuy2ToRgb555Row>(source, destination, width);
}

void Yuy2ToRgb565Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow<Rgb565Bytes, scalar::Yuy2ToRgb565Row>(source, destination, width);
}

}  // namespace avx2
}  // namespace zodazi
