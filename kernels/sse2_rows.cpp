// The SSE2 level: sixteen pixels a step (of each row of an I420 pair, one
// chroma read serving the 2x2 blocks of both), through the caches; copies
// of 4K-class frames streamed.
#include "kernels/level_kernels.h"
#include "kernels/simd_colour_sse2.h"
#include "kernels/simd_pack_sse2.h"
#include "kernels/simd_rows.h"

namespace zodazi {
namespace sse2 {

namespace {

// Sixteen pixels of scaled luma and their chroma terms, stored as `Output`.
template <OutputLayout Output, typename Stores>
inline __attribute__((always_inline)) void StorePixels(const LumaLanes& luma, const ChromaLanes& chroma,
                                                       std::uint8_t* out) {
    if constexpr (Output == OutputLayout::Rgb24) {
        StoreBgr24Sixteen<Stores>(InterleaveBgr24(luma, chroma), out);
    } else if constexpr (PackedWords(Output)) {
        const ChannelBytes bytes = ClampChannels(luma, chroma);
        const Rgb16Words words = Output == OutputLayout::Rgb555 ? PackRgb555Words(bytes) : PackRgb565Words(bytes);
        Store16(out, words.first);
        Store16(out + 16, words.second);
    } else {
        static_assert(NoStoreFor<Output>, "sse2 StorePixels: a store for this output layout");
    }
}

struct Level {
    static constexpr int stepPixels = 16;
    // Rows go through the caches always: their 8-byte stores overlap, and
    // streaming measured worth it for whole aligned 32-byte stores (the
    // AVX2 level).
    static constexpr bool cachedStoresOnLines = false;
    static constexpr int streamingStoreBytes = 0;
    static constexpr int yuy2PrefetchBytes = 0;
    static const KernelTable& Below() { return scalar::Kernels; }

    // The steps build their constants in place; the compiler keeps them.
    struct Constants {};
    static Constants RowConstants() { return {}; }

    template <OutputLayout Output, typename Stores>
    static inline __attribute__((always_inline)) void Yuy2Step(const std::uint8_t* source, std::uint8_t* out,
                                                               const Constants&) {
        const Yuy2Split split = SplitYuy2(Load16(source), Load16(source + 16));
        StorePixels<Output, Stores>(split.luma, split.chroma, out);
    }

    typedef ChromaLanes Chroma;
    template <OutputLayout>
    static inline __attribute__((always_inline)) Chroma I420Chroma(const std::uint8_t* cb, const std::uint8_t* cr,
                                                                   const Constants&) {
        return LoadChromaOfSixteen(cb, cr);
    }

    template <OutputLayout Output, typename Stores>
    static inline __attribute__((always_inline)) void I420RowStep(const std::uint8_t* luma, const Chroma& chroma,
                                                                  std::uint8_t* out, const Constants&) {
        StorePixels<Output, Stores>(ScaleLumaLanes(Load16(luma)), chroma, out);
    }

    // Copies in cache are the C runtime's: processors without AVX2 may lack
    // enhanced string moves, and four 16-byte registers a step measured
    // 0.7-1.0 of glibc's memcpy on frames in cache.
    static constexpr bool stringMoveCopies = false;
    typedef __m128i Register;
    static constexpr int registerBytes = 16;
    static Register LoadRegister(const std::uint8_t* at) { return Load16(at); }
    template <typename Stores>
    static void PutRegister(std::uint8_t* at, Register value) {
        if (Stores::streaming) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(at), value);
        } else {
            Store16(at, value);
        }
    }
};

}  // namespace

constexpr KernelTable Kernels = LevelTable<simd::LevelRows<Level>>();

}  // namespace sse2
}  // namespace zodazi
