// The YUY2 rows with AVX2: 32 pixels a step, in each output layout.
#include "kernels/row_functions.h"
#include "kernels/simd_colour_avx2.h"
#include "kernels/simd_output_avx2.h"
#include "kernels/simd_row_walk.h"

namespace zodazi {
namespace avx2 {

namespace {

constexpr int StepPixels = 32;

// Source bytes 0-15 go with 32-47 and 16-31 with 48-63 (pixels 0-7 with
// 16-23, 8-15 with 24-31), so that narrowing the two yields pixels 0-15 in
// the low half and 16-31 in the high half, as the interleave wants them.
struct Bgr24Layout {
    static constexpr int pixelBytes = 3;
    template <typename Stores>
    static inline __attribute__((always_inline)) void Step(const std::uint8_t* source, std::uint8_t* out,
                                                           const ColourConstants& k) {
        const __m128i* half = reinterpret_cast<const __m128i*>(source);
        const ColourLanes a = Yuy2ColoursOf(_mm256_loadu2_m128i(half + 2, half + 0), k);
        const ColourLanes b = Yuy2ColoursOf(_mm256_loadu2_m128i(half + 3, half + 1), k);
        StoreBgr24<Stores>(ClampedBytes(a.blue, b.blue), ClampedBytes(a.green, b.green),
                           ClampedBytes(a.red, b.red), out);
    }
};

typedef WordBytes (*WordPacker)(__m256i blue, __m256i green, __m256i red);

// Narrowing pixels 0-15 with 16-31 puts 0-7, 16-23 in the low half and
// 8-15, 24-31 in the high half, so the low-byte and high-byte interleaves
// give pixels 0-15 and 16-31 in memory order.
template <WordPacker Pack>
struct Rgb16Layout {
    static constexpr int pixelBytes = 2;
    template <typename Stores>
    static inline __attribute__((always_inline)) void Step(const std::uint8_t* source, std::uint8_t* out,
                                                           const ColourConstants& k) {
        const __m256i* in = reinterpret_cast<const __m256i*>(source);
        const ColourLanes a = Yuy2ColoursOf(_mm256_loadu_si256(in), k);
        const ColourLanes b = Yuy2ColoursOf(_mm256_loadu_si256(in + 1), k);
        const WordBytes words =
            Pack(ClampedBytes(a.blue, b.blue), ClampedBytes(a.green, b.green), ClampedBytes(a.red, b.red));
        Put32<Stores>(out, _mm256_unpacklo_epi8(words.low, words.high));
        Put32<Stores>(out + 32, _mm256_unpackhi_epi8(words.low, words.high));
    }
};

// Rows narrower than one step go to `Narrow`, the SSE2 row.
template <typename Layout, Yuy2RowFn Narrow>
void ConvertRow(const std::uint8_t* source, std::uint8_t* destination, int width) {
    if (width < StepPixels) {
        Narrow(source, destination, width);
        return;
    }
    const int streamFrom =
        simd::StreamingStart<StepPixels, 32>(destination, destination, width, Layout::pixelBytes);
    if (streamFrom < 0) simd::PrefetchRowStart(destination, Layout::pixelBytes * width);
    const ColourConstants k = RowConstants();
    simd::WalkRow<StepPixels>(width, streamFrom, [&](int x, auto stores) __attribute__((always_inline)) {
        Layout::template Step<decltype(stores)>(source + 2 * x, destination + Layout::pixelBytes * x, k);
    });
}

}  // namespace

void Yuy2ToRgb24Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow<Bgr24Layout, sse2::Yuy2ToRgb24Row>(source, destination, width);
}

void Yuy2ToRgb555Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow<Rgb16Layout<Rgb555Bytes>, sse2::Yuy2ToRgb555Row>(source, destination, width);
}

void Yuy2ToRgb565Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow<Rgb16Layout<Rgb565Bytes>, sse2::Yuy2ToRgb565Row>(source, destination, width);
}

}  // namespace avx2
}  // namespace zodazi
