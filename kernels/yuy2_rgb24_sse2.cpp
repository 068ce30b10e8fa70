// PLACEHOLDER: forwards to the scalar rows until the SSE2 rows land.
#include "kernels/row_functions.h"

namespace zodazi {
namespace sse2 {

void Yuy2ToRgb24Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    scalar::Yuy2ToRgb24Row(source, destination, width);
}

}  // namespace sse2
}  // namespace zodazi
