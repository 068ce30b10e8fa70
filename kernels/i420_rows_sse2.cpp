// The I420 row pairs with SSE2: sixteen columns of both rows a step, one
// chroma read serving the 2x2 blocks of the two rows, in each output layout.
#include "kernels/row_functions.h"
#include "kernels/simd_colour_sse2.h"
#include "kernels/simd_pack_sse2.h"
#include "kernels/simd_row_walk.h"

namespace zodazi {
namespace sse2 {

namespace {

// Columns per step; also the narrowest width that ConvertRowPair does not hand to `Narrow`.
constexpr int StepPixels = 16;

struct Bgr24Layout {
    static constexpr int pixelBytes = 3;
    template <typename Stores>
    static inline __attribute__((always_inline)) void Store(__m128i luma, const ChromaLanes& chroma,
                                                            std::uint8_t* out) {
        // Sixteen pixels fill 48 bytes; `Stores` is passed on and decides how they are written.
        StoreBgr24Sixteen<Stores>(InterleaveBgr24(ScaleLumaLanes(luma), chroma), out);
    }
};

struct Rgb555Layout {
    static constexpr int pixelBytes = 2;
    // `Stores` is taken so that ConvertRowPair can call both layouts alike; the stores below do
    // not depend on it.
    template <typename Stores>
    static inline __attribute__((always_inline)) void Store(__m128i luma, const ChromaLanes& chroma,
                                                            std::uint8_t* out) {
        // Clamping comes before packing because each channel has only five bits in the word, and a
        // value out of range would not fit its field.
        const Rgb16Words words = PackRgb555Words(ClampChannels(ScaleLumaLanes(luma), chroma));
        Store16(out, words.first);
        // The first eight pixels take 16 bytes, so pixels 8-15 start at `out + 16`.
        Store16(out + 16, words.second);
    }
};

// Row pairs narrower than one step go to `Narrow`, the scalar row pair.
template <typename Layout, I420RowPairFn Narrow>
void ConvertRowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                    const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    // A step loads sixteen luma bytes from each row, which a narrower row does not have: width 14
    // goes to `Narrow` whole, width 16 takes the walk.
    if (width < StepPixels) {
        Narrow(upperLuma, lowerLuma, cb, cr, upperRow, lowerRow, width);
        return;
    }
    simd::PrefetchRowStart(upperRow, Layout::pixelBytes * width);
    simd::PrefetchRowStart(lowerRow, Layout::pixelBytes * width);
    // The -1 stands where the AVX2 row pair passes its streaming start; there too a negative value
    // goes with prefetching the output rows.
    simd::WalkRow<StepPixels>(width, -1, [&](int x, auto stores) __attribute__((always_inline)) {
        typedef decltype(stores) Stores;
        // Loaded once for both rows. At x = 16 the chroma is read from sample 8, while RGB24
        // output goes to byte 48 and RGB555 output to byte 32.
        const ChromaLanes chroma = LoadChromaOfSixteen(cb + x / 2, cr + x / 2);
        Layout::template Store<Stores>(Load16(upperLuma + x), chroma, upperRow + Layout::pixelBytes * x);
        Layout::template Store<Stores>(Load16(lowerLuma + x), chroma, lowerRow + Layout::pixelBytes * x);
    });
}

}  // namespace

// The AVX2 row pair hands its widths below 32 to this function, so small widths must work here as
// well.
void I420ToRgb24RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                        const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    ConvertRowPair<Bgr24Layout, scalar::I420ToRgb24RowPair>(upperLuma, lowerLuma, cb, cr, upperRow, lowerRow,
                                                            width);
}

void I420ToRgb555RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                         const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    ConvertRowPair<Rgb555Layout, scalar::I420ToRgb555RowPair>(upperLuma, lowerLuma, cb, cr, upperRow, lowerRow,
                                                              width);
}

}  // namespace sse2
}  // namespace zodazi
