// The YUY2 rows with SSE2: sixteen pixels a step, in each output layout.
#include "kernels/row_functions.h"
#include "kernels/simd_colour_sse2.h"
#include "kernels/simd_pack_sse2.h"
#include "kernels/simd_row_walk.h"

namespace zodazi {
namespace sse2 {

namespace {

// Sixteen YUY2 pixels take 32 source bytes, two SSE2 registers, so a narrower row could not fill
// even one step's loads.
constexpr int StepPixels = 16;

// A layout supplies pixelBytes and a Store template, which is all ConvertRow asks of it.
struct Bgr24Layout {
    static constexpr int pixelBytes = 3;
    template <typename Stores>
    static inline __attribute__((always_inline)) void Store(const Yuy2Split& split, std::uint8_t* out) {
        StoreBgr24Sixteen<Stores>(InterleaveBgr24(split.luma, split.chroma), out);
    }
};

// PackWords is a template argument, so each 16-bit format gets its own instantiation and needs no
// run-time function pointer.
template <Rgb16Words (*PackWords)(const ChannelBytes&)>
struct Rgb16Layout {
    static constexpr int pixelBytes = 2;
    template <typename Stores>
    static inline __attribute__((always_inline)) void Store(const Yuy2Split& split, std::uint8_t* out) {
        const Rgb16Words words = PackWords(ClampChannels(split.luma, split.chroma));
        // Sixteen 2-byte pixels fill 32 bytes, hence two 16-byte stores.
        Store16(out, words.first);
        Store16(out + 16, words.second);
    }
};

// Rows narrower than one step go to `Narrow`, the scalar row.
template <typename Layout, Yuy2RowFn Narrow>
void ConvertRow(const std::uint8_t* source, std::uint8_t* destination, int width) {
    if (width < StepPixels) {
        Narrow(source, destination, width);
        return;
    }
    simd::PrefetchRowStart(destination, Layout::pixelBytes * width);
    simd::WalkRow<StepPixels>(width, -1, [&](int x, auto stores) __attribute__((always_inline)) {
        // x counts pixels: at x = 16 the loads cover source bytes 32 to 63, and output starts at
        // byte 48 for a 3-byte layout or 32 for a 2-byte one.
        const Yuy2Split split = SplitYuy2(Load16(source + 2 * x), Load16(source + 2 * x + 16));
        // Only the type of `stores` matters here; it reaches Store as a template argument.
        Layout::template Store<decltype(stores)>(split, destination + Layout::pixelBytes * x);
    });
}

}  // namespace

void Yuy2ToRgb24Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow<Bgr24Layout, scalar::Yuy2ToRgb24Row>(source, destination, width);
}

void Yuy2ToRgb555Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow<Rgb16Layout<PackRgb555Words>, scalar::Yuy2ToRgb555Row>(source, destination, width);
}

void Yuy2ToRgb565Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow<Rgb16Layout<PackRgb565Words>, scalar::Yuy2ToRgb565Row>(source, destination, width);
}

}  // namespace sse2
}  // namespace zodazi
