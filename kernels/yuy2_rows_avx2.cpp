// The YUY2 rows with AVX2: 32 pixels a step, in each output layout.
#include "kernels/row_functions.h"
#include "kernels/simd_colour_avx2.h"
#include "kernels/simd_output_avx2.h"
#include "kernels/simd_row_walk.h"

namespace zodazi {
namespace avx2 {

namespace {

constexpr int StepPixels = 32;

// Two forms of a step. With sixteen YMM registers, one pixel per lane (the
// chroma of each pair spread to both its lanes by a shuffle) measured
// fastest. With eight, as in 32-bit code, pixel pairs per lane keep a third
// of the values live and spill far less: 5-13% faster there, but 3-10%
// slower with sixteen, where its extra shuffles for the 16-bit layouts cost
// more than the spills it saves.
#if defined(__i386__)
constexpr bool PairSteps = true;
#else
constexpr bool PairSteps = false;
#endif

// Source bytes 0-15 go with 32-47 and 16-31 with 48-63 (pixels 0-7 with
// 16-23, 8-15 with 24-31), so that narrowing the two yields pixels 0-15 in
// the low half and 16-31 in the high half, as the interleave wants them.
struct Bgr24Layout {
    static constexpr int pixelBytes = 3;
    template <typename Stores>
    static inline __attribute__((always_inline)) void Step(const std::uint8_t* source, std::uint8_t* out,
                                                           const ColourConstants& k) {
        const __m128i* half = reinterpret_cast<const __m128i*>(source);
        const __m256i first = _mm256_loadu2_m128i(half + 2, half + 0);
        const __m256i second = _mm256_loadu2_m128i(half + 3, half + 1);
        if constexpr (PairSteps) {
            const ChannelBytes bytes = Yuy2BytesOf(first, second, k);
            StoreBgr24<Stores, ByteOrder::Pairs>(bytes.blue, bytes.green, bytes.red, out);
        } else {
            const ColourLanes a = Yuy2ColoursOf(first, k);
            const ColourLanes b = Yuy2ColoursOf(second, k);
            StoreBgr24<Stores, ByteOrder::Pixels>(ClampedBytes(a.blue, b.blue), ClampedBytes(a.green, b.green),
                                                  ClampedBytes(a.red, b.red), out);
        }
    }
};

typedef WordBytes (*WordPacker)(__m256i blue, __m256i green, __m256i red);

// Narrowing pixels 0-15 with 16-31 puts 0-7, 16-23 in the low half and
// 8-15, 24-31 in the high half. In pixel order, the low-byte and high-byte
// interleaves then give pixels 0-15 and 16-31 in memory order; in pair
// order, the words of each half's first eight pixels do, and of its last
// eight.
template <WordPacker Pack>
struct Rgb16Layout {
    static constexpr int pixelBytes = 2;
    template <typename Stores>
    static inline __attribute__((always_inline)) void Step(const std::uint8_t* source, std::uint8_t* out,
                                                           const ColourConstants& k) {
        const __m256i* in = reinterpret_cast<const __m256i*>(source);
        if constexpr (PairSteps) {
            const ChannelBytes bytes = Yuy2BytesOf(_mm256_loadu_si256(in), _mm256_loadu_si256(in + 1), k);
            const WordHalves words = WordsInPixelOrder(Pack(bytes.blue, bytes.green, bytes.red));
            Put32<Stores>(out, words.first);
            Put32<Stores>(out + 32, words.second);
        } else {
            const ColourLanes a = Yuy2ColoursOf(_mm256_loadu_si256(in), k);
            const ColourLanes b = Yuy2ColoursOf(_mm256_loadu_si256(in + 1), k);
            const WordBytes words =
                Pack(ClampedBytes(a.blue, b.blue), ClampedBytes(a.green, b.green), ClampedBytes(a.red, b.red));
            Put32<Stores>(out, _mm256_unpacklo_epi8(words.low, words.high));
            Put32<Stores>(out + 32, _mm256_unpackhi_epi8(words.low, words.high));
        }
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
