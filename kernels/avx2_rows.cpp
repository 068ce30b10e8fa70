// The AVX2 level: 32 pixels a step (of each row of an I420 pair, one chroma
// read serving the 2x2 blocks of both), 4K-class rows and copies streamed.
#include "kernels/level_kernels.h"
#include "kernels/simd_colour_avx2.h"
#include "kernels/simd_output_avx2.h"
#include "kernels/simd_rows.h"

namespace zodazi {
namespace avx2 {

namespace {

// Two forms of a YUY2 step. With sixteen YMM registers, one pixel per lane
// (the chroma of each pair spread to both its lanes by a shuffle) measured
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
template <typename Stores>
inline __attribute__((always_inline)) void Yuy2Bgr24Step(const std::uint8_t* source, std::uint8_t* out,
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

// Narrowing pixels 0-15 with 16-31 puts 0-7, 16-23 in the low half and
// 8-15, 24-31 in the high half. In pixel order, the low-byte and high-byte
// interleaves then give pixels 0-15 and 16-31 in memory order; in pair
// order, the words of each half's first eight pixels do, and of its last
// eight.
template <OutputLayout Output, typename Stores>
inline __attribute__((always_inline)) void Yuy2Rgb16Step(const std::uint8_t* source, std::uint8_t* out,
                                                         const ColourConstants& k) {
    const __m256i* in = reinterpret_cast<const __m256i*>(source);
    if constexpr (PairSteps) {
        const ChannelBytes bytes = Yuy2BytesOf(_mm256_loadu_si256(in), _mm256_loadu_si256(in + 1), k);
        const WordHalves words = WordsInPixelOrder(simd::Rgb16Bytes<Output>(bytes.blue, bytes.green, bytes.red));
        Put32<Stores>(out, words.first);
        Put32<Stores>(out + 32, words.second);
    } else {
        const ColourLanes a = Yuy2ColoursOf(_mm256_loadu_si256(in), k);
        const ColourLanes b = Yuy2ColoursOf(_mm256_loadu_si256(in + 1), k);
        const simd::WordBytes<32> words = simd::Rgb16Bytes<Output>(
            ClampedBytes(a.blue, b.blue), ClampedBytes(a.green, b.green), ClampedBytes(a.red, b.red));
        Put32<Stores>(out, _mm256_unpacklo_epi8(words.low, words.high));
        Put32<Stores>(out + 32, _mm256_unpackhi_epi8(words.low, words.high));
    }
}

// One I420 row of a step. BGR24 takes halves of pixels 0-15 and 16-31; the
// 16-bit layouts halves of pixels 0-7 with 16-23 and 8-15 with 24-31, whose
// words come out of the interleaves as pixels 0-15, then 16-31.
template <OutputLayout Output>
constexpr I420Halves HalvesFor = Output == OutputLayout::Rgb24 ? I420Halves::Sixteens : I420Halves::Eights;

struct Level {
    static constexpr int stepPixels = 32;
    static constexpr bool cachedStoresOnLines = false;
    static constexpr int streamingStoreBytes = 32;
    static constexpr int yuy2PrefetchBytes = 0;
    static const KernelTable& Below() { return sse2::Kernels; }

    typedef ColourConstants Constants;
    static Constants RowConstants() { return avx2::RowConstants(); }

    template <OutputLayout Output, typename Stores>
    static inline __attribute__((always_inline)) void Yuy2Step(const std::uint8_t* source, std::uint8_t* out,
                                                               const Constants& k) {
        if constexpr (Output == OutputLayout::Rgb24) {
            Yuy2Bgr24Step<Stores>(source, out, k);
        } else if constexpr (PackedWords(Output)) {
            Yuy2Rgb16Step<Output, Stores>(source, out, k);
        } else {
            static_assert(NoStoreFor<Output>, "avx2 Yuy2Step: a store for this output layout");
        }
    }

    typedef ChromaLanes Chroma;
    template <OutputLayout Output>
    static inline __attribute__((always_inline)) Chroma I420Chroma(const std::uint8_t* cb, const std::uint8_t* cr,
                                                                   const Constants& k) {
        return I420ChromaOf<HalvesFor<Output>>(cb, cr, k);
    }

    template <OutputLayout Output, typename Stores>
    static inline __attribute__((always_inline)) void I420RowStep(const std::uint8_t* luma, const Chroma& chroma,
                                                                  std::uint8_t* out, const Constants& k) {
        const ChannelBytes bytes = I420BytesOf<HalvesFor<Output>>(luma, chroma, k);
        if constexpr (Output == OutputLayout::Rgb24) {
            StoreBgr24<Stores, ByteOrder::Pairs>(bytes.blue, bytes.green, bytes.red, out);
        } else if constexpr (PackedWords(Output)) {
            const WordHalves words = WordsInPixelOrder(simd::Rgb16Bytes<Output>(bytes.blue, bytes.green, bytes.red));
            Put32<Stores>(out, words.first);
            Put32<Stores>(out + 32, words.second);
        } else {
            static_assert(NoStoreFor<Output>, "avx2 I420RowStep: a store for this output layout");
        }
    }

    static constexpr bool stringMoveCopies = true;
    typedef __m256i Register;
    static constexpr int registerBytes = 32;
    static Register LoadRegister(const std::uint8_t* at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    template <typename Stores>
    static void PutRegister(std::uint8_t* at, Register value) {
        Put32<Stores>(at, value);
    }
};

}  // namespace

constexpr KernelTable Kernels = LevelTable<simd::LevelRows<Level>>();

}  // namespace avx2
}  // namespace zodazi
