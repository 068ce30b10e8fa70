// I420 to RGB24 with AVX2: 32 pixels of each row of a pair a step.
#include "kernels/row_functions.h"
#include "kernels/simd_colour_avx2.h"
#include "kernels/simd_i420_pair_avx2.h"
#include "kernels/simd_output_avx2.h"

namespace zodazi {
namespace avx2 {

namespace {

// Output layout for the shared row-pair walk: one call to Store turns the colours of 32 pixels
// into 96 bytes at `out`.
struct Bgr24Layout {
    template <typename Stores>
    static inline __attribute__((always_inline)) void Store(const ColourHalves& colours, std::uint8_t* out) {
        // Each channel is clamped from its two halves into one register of bytes; the channels go
        // in blue, green, red order, the order the bytes take in memory.
        StoreBgr24<Stores>(ClampedBytes(colours.first.blue, colours.second.blue),
                           ClampedBytes(colours.first.green, colours.second.green),
                           ClampedBytes(colours.first.red, colours.second.red), out);
    }
};

}  // namespace

void I420ToRgb24RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                        const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    // Layout, pixel size and scalar row pair are template arguments, fixed at compile time; the 3
    // must match what the layout stores per pixel.
    ConvertI420RowPair<Bgr24Layout, 3, scalar::I420ToRgb24RowPair>(upperLuma, lowerLuma, cb, cr, upperRow,
                                                                   lowerRow, width);
}

}  // namespace avx2
}  // namespace zodazi
