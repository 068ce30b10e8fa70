// The AVX-512 level (F, BW, VL, VBMI): a register of pixels a step (of each
// row of an I420 pair, one chroma read serving the 2x2 blocks of both),
// 4K-class rows streamed.
#include "kernels/level_kernels.h"
#include "kernels/simd_avx512.h"
#include "kernels/simd_rows.h"

namespace zodazi {
namespace avx512 {

namespace {

using simd::RowOutput;

// 256- or 512-bit registers, with the same instructions.
constexpr int VectorBytes = 64;

template <int Bytes, RowOutput Output, typename Stores>
inline __attribute__((always_inline)) void StorePixels(const ChannelBytes<Bytes>& bytes, std::uint8_t* out) {
    if constexpr (Output == RowOutput::Bgr24) {
        StoreBgr24<Bytes, Stores>(bytes, out);
    } else if constexpr (Output == RowOutput::Rgb555) {
        StoreWords<Bytes, Stores>(simd::Rgb555Bytes(bytes.blue, bytes.green, bytes.red), out);
    } else {
        StoreWords<Bytes, Stores>(simd::Rgb565Bytes(bytes.blue, bytes.green, bytes.red), out);
    }
}

template <int Bytes>
struct Level {
    // A register of 16-bit lanes holds one pair of pixels each.
    static constexpr int stepPixels = Bytes;
    static constexpr int streamingStoreBytes = Bytes;
    static const KernelTable& Below() { return avx2::Kernels; }

    typedef ColourConstants<Bytes> Constants;
    static Constants RowConstants() { return avx512::RowConstants<Bytes>(); }

    template <RowOutput Output, typename Stores>
    static inline __attribute__((always_inline)) void Yuy2Step(const std::uint8_t* source, std::uint8_t* out,
                                                               const Constants& k) {
        StorePixels<Bytes, Output, Stores>(Yuy2BytesOf<Bytes>(source, k), out);
    }

    template <RowOutput Output, typename Stores>
    static inline __attribute__((always_inline)) void I420Step(const std::uint8_t* upperLuma,
                                                               const std::uint8_t* lowerLuma,
                                                               const std::uint8_t* cb, const std::uint8_t* cr,
                                                               std::uint8_t* upperOut, std::uint8_t* lowerOut,
                                                               const Constants& k) {
        const ChromaLanes<Bytes> chroma = I420ChromaOf<Bytes>(cb, cr, k);
        StorePixels<Bytes, Output, Stores>(I420BytesOf<Bytes>(upperLuma, chroma, k), upperOut);
        StorePixels<Bytes, Output, Stores>(I420BytesOf<Bytes>(lowerLuma, chroma, k), lowerOut);
    }
};

}  // namespace

constexpr KernelTable Kernels = simd::LevelKernels<Level<VectorBytes>>();

}  // namespace avx512
}  // namespace zodazi
