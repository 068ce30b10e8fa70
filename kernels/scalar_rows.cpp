// The scalar reference rows: the colour model's per-pixel step, pixel pair
// by pixel pair. Every SIMD row must give exactly their bytes.
#include <cstring>

#include "kernels/colour_model.h"
#include "kernels/level_kernels.h"

namespace zodazi {
namespace scalar {

namespace {

inline void StoreRgb24Pixel(int luma, const ChromaTerms& terms, std::uint8_t* out) { StoreRgb24(luma, terms, out); }

inline void StoreRgb555Pixel(int luma, const ChromaTerms& terms, std::uint8_t* out) {
    StoreWord(PackRgb555(luma, terms), out);
}

inline void StoreRgb565Pixel(int luma, const ChromaTerms& terms, std::uint8_t* out) {
    StoreWord(PackRgb565(luma, terms), out);
}

typedef void (*PixelStore)(int luma, const ChromaTerms& terms, std::uint8_t* out);

template <PixelStore Store, int PixelBytes>
void ConvertYuy2Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    for (int x = 0; x < width; x += 2, source += 4, destination += 2 * PixelBytes) {
        const ChromaTerms terms = ChromaTermsOf(source[1], source[3]);
        Store(ScaledLuma(source[0]), terms, destination);
        Store(ScaledLuma(source[2]), terms, destination + PixelBytes);
    }
}

template <PixelStore Store, int PixelBytes>
void ConvertI420RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                        const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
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

}  // namespace

constexpr KernelTable Kernels = {
    ConvertYuy2Row<StoreRgb24Pixel, 3>,     ConvertYuy2Row<StoreRgb555Pixel, 2>,
    ConvertYuy2Row<StoreRgb565Pixel, 2>,    ConvertI420RowPair<StoreRgb24Pixel, 3>,
    ConvertI420RowPair<StoreRgb555Pixel, 2>, Copy,
};

}  // namespace scalar
}  // namespace zodazi
