// PLACEHOLDER: forwards to the scalar rows until the AVX2 rows land.
#include "kernels/row_functions.h"

namespace zodazi {
namespace avx2 {

void Yuy2ToRgb24Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    scalar::Yuy2ToRgb24Row(source, destination, width);
}

}  // namespace avx2
}  // namespace zodazi
