// I420 to RGB555 with AVX2: 32 pixels of each row of a pair a step.
#include "kernels/row_functions.h"
#include "kernels/simd_colour_avx2.h"
#include "kernels/simd_i420_pair_avx2.h"
#include "kernels/simd_output_avx2.h"

namespace zodazi {
namespace avx2 {

namespace {

// The channel bytes hold pixels 0-15 and 16-31 half by half, so the byte
// interleaves give words of pixels 0-7 with 16-23 and 8-15 with 24-31, and
// the lane permutes put them back in memory order.
struct Rgb555Layout {
    template <typename Stores>
    static inline __attribute__((always_inline)) void Store(const ColourHalves& colours, std::uint8_t* out) {
        const WordBytes words = Rgb555Bytes(ClampedBytes(colours.first.blue, colours.second.blue),
                                            ClampedBytes(colours.first.green, colours.second.green),
                                            ClampedBytes(colours.first.red, colours.second.red));
        const __m256i first = _mm256_unpacklo_epi8(words.low, words.high);
        const __m256i second = _mm256_unpackhi_epi8(words.low, words.high);
        Stores::Put32(out, _mm256_permute2x128_si256(first, second, 0x20));
        Stores::Put32(out + 32, _mm256_permute2x128_si256(first, second, 0x31));
    }
};

}  // namespace

void I420ToRgb555RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                         const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    ConvertI420RowPair<Rgb555Layout, 2, scalar::I420ToRgb555RowPair>(upperLuma, lowerLuma, cb, cr, upperRow,
                                                                     lowerRow, width);
}

}  // namespace avx2
}  // namespace zodazi
