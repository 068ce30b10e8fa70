// The I420 row pairs with AVX2: 32 pixels of each row of a pair a step, one
// chroma read serving the 2x2 blocks of both rows, in each output layout.
#include "kernels/row_functions.h"
#include "kernels/simd_colour_avx2.h"
#include "kernels/simd_output_avx2.h"
#include "kernels/simd_row_walk.h"

namespace zodazi {
namespace avx2 {

namespace {

constexpr int StepPixels = 32;

struct Bgr24Layout {
    static constexpr int pixelBytes = 3;
    static constexpr I420Halves halves = I420Halves::Sixteens;
    template <typename Stores>
    static inline __attribute__((always_inline)) void Store(const ChannelBytes& bytes, std::uint8_t* out) {
        StoreBgr24<Stores, ByteOrder::Pairs>(bytes.blue, bytes.green, bytes.red, out);
    }
};

// Halves of pixels 0-7 with 16-23 and 8-15 with 24-31: the words of each
// half's first eight pixels are then pixels 0-15 in memory order, and of
// its last eight 16-31.
struct Rgb555Layout {
    static constexpr int pixelBytes = 2;
    static constexpr I420Halves halves = I420Halves::Eights;
    template <typename Stores>
    static inline __attribute__((always_inline)) void Store(const ChannelBytes& bytes, std::uint8_t* out) {
        const WordHalves words = WordsInPixelOrder(Rgb555Bytes(bytes.blue, bytes.green, bytes.red));
        Put32<Stores>(out, words.first);
        Put32<Stores>(out + 32, words.second);
    }
};

// Row pairs narrower than one step go to `Narrow`, the SSE2 row pair.
template <typename Layout, I420RowPairFn Narrow>
void ConvertRowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                    const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    if (width < StepPixels) {
        Narrow(upperLuma, lowerLuma, cb, cr, upperRow, lowerRow, width);
        return;
    }
    const int streamFrom = simd::StreamingStart<StepPixels, 32>(upperRow, lowerRow, width, Layout::pixelBytes);
    if (streamFrom < 0) {
        simd::PrefetchRowStart(upperRow, Layout::pixelBytes * width);
        simd::PrefetchRowStart(lowerRow, Layout::pixelBytes * width);
    }
    const ColourConstants k = RowConstants();
    simd::WalkRow<StepPixels>(width, streamFrom, [&](int x, auto stores) __attribute__((always_inline)) {
        typedef decltype(stores) Stores;
        const ChromaLanes chroma = I420ChromaOf<Layout::halves>(cb + x / 2, cr + x / 2, k);
        Layout::template Store<Stores>(I420BytesOf<Layout::halves>(upperLuma + x, chroma, k),
                                       upperRow + Layout::pixelBytes * x);
        Layout::template Store<Stores>(I420BytesOf<Layout::halves>(lowerLuma + x, chroma, k),
                                       lowerRow + Layout::pixelBytes * x);
    });
}

}  // namespace

void I420ToRgb24RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                        const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    ConvertRowPair<Bgr24Layout, sse2::I420ToRgb24RowPair>(upperLuma, lowerLuma, cb, cr, upperRow, lowerRow, width);
}

void I420ToRgb555RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                         const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    ConvertRowPair<Rgb555Layout, sse2::I420ToRgb555RowPair>(upperLuma, lowerLuma, cb, cr, upperRow, lowerRow,
                                                            width);
}

}  // namespace avx2
}  // namespace zodazi
