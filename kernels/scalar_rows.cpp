// The scalar reference rows: the colour model's per-pixel step, pixel pair
// by pixel pair. Every SIMD row must give exactly their bytes.
#include <cstring>

#include "kernels/colour_model.h"
#include "kernels/level_kernels.h"

namespace zodazi {
namespace scalar {

namespace {

// A pixel of an RGB output; an output without one has no scalar rows.
template <OutputLayout Output>
void StorePixel(int, const ChromaTerms&, std::uint8_t*) {
    static_assert(NoStoreFor<Output>, "scalar StorePixel: a store for this output layout");
}

template <>
inline void StorePixel<OutputLayout::Rgb24>(int luma, const ChromaTerms& terms, std::uint8_t* out) {
    StoreRgb24(luma, terms, out);
}

template <>
inline void StorePixel<OutputLayout::Rgb555>(int luma, const ChromaTerms& terms, std::uint8_t* out) {
    StoreWord(PackRgb555(luma, terms), out);
}

template <>
inline void StorePixel<OutputLayout::Rgb565>(int luma, const ChromaTerms& terms, std::uint8_t* out) {
    StoreWord(PackRgb565(luma, terms), out);
}

template <OutputLayout Output>
void ConvertYuy2Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    constexpr int PixelBytes = zodazi::PixelBytes(Output);
    constexpr auto Store = StorePixel<Output>;
    for (int x = 0; x < width; x += 2, source += 4, destination += 2 * PixelBytes) {
        const ChromaTerms terms = ChromaTermsOf(source[1], source[3]);
        Store(ScaledLuma(source[0]), terms, destination);
        Store(ScaledLuma(source[2]), terms, destination + PixelBytes);
    }
}

template <OutputLayout Output>
void ConvertI420RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                        const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    constexpr int PixelBytes = zodazi::PixelBytes(Output);
    constexpr auto Store = StorePixel<Output>;
    for (int x = 0; x < width; x += 2) {
        const ChromaTerms terms = ChromaTermsOf(cb[x / 2], cr[x / 2]);
        Store(ScaledLuma(upperLuma[x]), terms, upperRow + PixelBytes * x);
        Store(ScaledLuma(upperLuma[x + 1]), terms, upperRow + PixelBytes * (x + 1));
        Store(ScaledLuma(lowerLuma[x]), terms, lowerRow + PixelBytes * x);
        Store(ScaledLuma(lowerLuma[x + 1]), terms, lowerRow + PixelBytes * (x + 1));
    }
}

// The C runtime's copy: the reference for the SIMD copies and the speed
// they must reach.
void Copy(const std::uint8_t* source, std::uint8_t* destination, int bytes) {
    std::memcpy(destination, source, static_cast<std::size_t>(bytes));
}

struct Rows {
    template <InputLayout Input, OutputLayout Output>
    static constexpr RowFn<Input, Output> Row() {
        if constexpr (Copies(Input, Output)) {
            return Copy;
        } else if constexpr (Input == InputLayout::Yuy2) {
            return ConvertYuy2Row<Output>;
        } else if constexpr (Input == InputLayout::I420) {
            return ConvertI420RowPair<Output>;
        } else {
            static_assert(NoRowsFor<Input>, "a scalar row for this input layout");
        }
    }
};

}  // namespace

constexpr KernelTable Kernels = LevelTable<Rows>();

}  // namespace scalar
}  // namespace zodazi
