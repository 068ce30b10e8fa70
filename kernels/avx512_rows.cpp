// The AVX-512 level (F, BW, VL, VBMI): 64 pixels a step (of each row of an
// I420 pair, one chroma read serving the 2x2 blocks of both), 4K-class rows
// and copies streamed.
#include "kernels/level_kernels.h"
#include "kernels/simd_avx512.h"
#include "kernels/simd_rows.h"

namespace zodazi {
namespace avx512 {

namespace {

template <OutputLayout Output, typename Stores, bool TablesAtUse>
inline __attribute__((always_inline)) void StorePixels(const ChannelBytes& bytes, std::uint8_t* out,
                                                       const ColourConstants& k) {
    if constexpr (Output == OutputLayout::Rgb24) {
        StoreBgr24<Stores, TablesAtUse>(bytes, out, k);
    } else if constexpr (PackedWords(Output)) {
        StoreWords<Stores, TablesAtUse>(simd::Rgb16Bytes<Output>(bytes.blue, bytes.green, bytes.red), out);
    } else {
        static_assert(NoStoreFor<Output>, "avx512 StorePixels: a store for this output layout");
    }
}

struct Level {
    static constexpr int stepPixels = 64;
    static constexpr bool cachedStoresOnLines = EightRegisters;  // (simd_rows.h, CachedFrom)
    static constexpr int streamingStoreBytes = 64;
    // The source 1 KiB ahead: 4K frames out of cache measured 1.1-1.2 times
    // as fast, 1080p frames in cache no slower; I420's four narrower
    // streams gained nothing.
    static constexpr int yuy2PrefetchBytes = 1024;
    static const KernelTable& Below() { return avx2::Kernels; }

    typedef ColourConstants Constants;
    static Constants RowConstants() { return avx512::RowConstants(); }

    template <OutputLayout Output, typename Stores>
    static inline __attribute__((always_inline)) void Yuy2Step(const std::uint8_t* source, std::uint8_t* out,
                                                               const Constants& k) {
        StorePixels<Output, Stores, true>(Yuy2BytesOf(source, k), out, k);
    }

    typedef ChromaLanes Chroma;
    template <OutputLayout>
    static inline __attribute__((always_inline)) Chroma I420Chroma(const std::uint8_t* cb, const std::uint8_t* cr,
                                                                   const Constants& k) {
        return I420ChromaOf(cb, cr, k);
    }

    template <OutputLayout Output, typename Stores>
    static inline __attribute__((always_inline)) void I420RowStep(const std::uint8_t* luma, const Chroma& chroma,
                                                                  std::uint8_t* out, const Constants& k) {
        StorePixels<Output, Stores, false>(ChannelBytesOf(Loaded(Load(luma)), chroma, k), out, k);
    }

    // The copy moves 256 bits at a time: streamed through 512-bit registers,
    // 4K-class copies measured 0.82-0.96 of these.
    static constexpr bool stringMoveCopies = true;
    typedef __m256i Register;
    static constexpr int registerBytes = 32;
    static Register LoadRegister(const std::uint8_t* at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    template <typename Stores>
    static void PutRegister(std::uint8_t* at, Register value) {
        if constexpr (Stores::streaming)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(at), value);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), value);
    }
};

}  // namespace

constexpr KernelTable Kernels = LevelTable<simd::LevelRows<Level>>();

}  // namespace avx512
}  // namespace zodazi
