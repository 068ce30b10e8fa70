// PLACEHOLDER: forwards to the scalar rows until the AVX2 rows land.
#include "kernels/row_functions.h"

namespace zodazi {
namespace avx2 {

void I420ToRgb24RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                        const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    scalar::I420ToRgb24RowPair(upperLuma, lowerLuma, cb, cr, upperRow, lowerRow, width);
}

}  // namespace avx2
}  // namespace zodazi
