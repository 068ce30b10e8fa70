// PLACEHOLDER: forwards to the scalar rows until the AVX2 rows land.
#include "kernels/row_functions.h"

namespace zodazi {
namespace avx2 {

void Yuy2ToRgb555Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    scalar::Yuy2ToRgb555Row(source, destination, width);
}

void Yuy2ToRgb565Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    scalar::Yuy2ToRgb565Row(source, destination, width);
}

}  // namespace avx2
}  // namespace zodazi
