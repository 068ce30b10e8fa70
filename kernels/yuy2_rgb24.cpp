// YUY2 to RGB24: the scalar reference row and the two converters.
#include "kernels/colour_model.h"
#include "kernels/converters.h"
#include "kernels/kernel_table.h"
#include "kernels/yuy2_traversal.h"

namespace zodazi {

namespace scalar {

// Each pass reads four bytes and writes six, so width must be even: a width of 5 would write 18
// bytes, not 15. A width of zero or less writes nothing.
void Yuy2ToRgb24Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    for (int x = 0; x < width; x += 2, source += 4, destination += 6) {
        const ChromaTerms terms = ChromaTermsOf(source[1], source[3]);
        StoreRgb24(ScaledLuma(source[0]), terms, destination);
        StoreRgb24(ScaledLuma(source[2]), terms, destination + 3);
    }
}

}  // namespace scalar

// The 3 has to match the bytes a pixel takes in the rows of this table entry, at whichever level
// is active. As with the 16-bit converters, the result is a constant 0.
std::int32_t Yuy2ToRgb24BottomUp(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceSize,
                                 std::int32_t width, std::int32_t height) {
    Yuy2ConvertBottomUp(ActiveKernels().yuy2ToRgb24, 3, source, destination, sourceSize, width, height);
    return 0;
}

std::int32_t Yuy2ToRgb24TopDown(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceSize,
                                std::int32_t width, std::int32_t height) {
    Yuy2ConvertTopDown(ActiveKernels().yuy2ToRgb24, 3, source, destination, sourceSize, width, height);
    return 0;
}

}  // namespace zodazi
