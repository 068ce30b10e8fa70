// YUY2 to RGB555 and RGB565: the scalar reference rows and the four
// converters.
#include "kernels/colour_model.h"
#include "kernels/converters.h"
#include "kernels/kernel_table.h"
#include "kernels/yuy2_traversal.h"

namespace zodazi {

namespace {

// Each pass turns one four-byte group, luma at 0 and 2 and chroma at 1 and 3, into two 16-bit
// pixels, so width must be even: a width of 5 would take three passes and write 12 bytes, not 10.
// `Pack` is fixed at compile time, which lets both layouts share this loop.
template <std::uint16_t (*Pack)(int, const ChromaTerms&)>
void ConvertRow16(const std::uint8_t* source, std::uint8_t* destination, int width) {
    for (int x = 0; x < width; x += 2, source += 4, destination += 4) {
        // Both pixels of the group share these terms, so they are worked out once a pair.
        const ChromaTerms terms = ChromaTermsOf(source[1], source[3]);
        StoreWord(Pack(ScaledLuma(source[0]), terms), destination);
        StoreWord(Pack(ScaledLuma(source[2]), terms), destination + 2);
    }
}

}  // namespace

namespace scalar {

// SIMD rows also call this for pixels short of a step: of 30, SSE2 takes sixteen, then eight, and
// leaves 6.
void Yuy2ToRgb555Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow16<PackRgb555>(source, destination, width);
}

void Yuy2ToRgb565Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    ConvertRow16<PackRgb565>(source, destination, width);
}

}  // namespace scalar

// The row kernel is looked up once a call, and the 2 has to match the bytes it writes for each
// pixel. The result is 0 whatever sizes are passed.
std::int32_t Yuy2ToRgb555BottomUp(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceSize,
                                  std::int32_t width, std::int32_t height) {
    Yuy2ConvertBottomUp(ActiveKernels().yuy2ToRgb555, 2, source, destination, sourceSize, width, height);
    return 0;
}

std::int32_t Yuy2ToRgb555TopDown(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceSize,
                                 std::int32_t width, std::int32_t height) {
    Yuy2ConvertTopDown(ActiveKernels().yuy2ToRgb555, 2, source, destination, sourceSize, width, height);
    return 0;
}

std::int32_t Yuy2ToRgb565BottomUp(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceSize,
                                  std::int32_t width, std::int32_t height) {
    Yuy2ConvertBottomUp(ActiveKernels().yuy2ToRgb565, 2, source, destination, sourceSize, width, height);
    return 0;
}

std::int32_t Yuy2ToRgb565TopDown(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceSize,
                                 std::int32_t width, std::int32_t height) {
    Yuy2ConvertTopDown(ActiveKernels().yuy2ToRgb565, 2, source, destination, sourceSize, width, height);
    return 0;
}

}  // namespace zodazi
