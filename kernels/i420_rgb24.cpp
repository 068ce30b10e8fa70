// I420 to RGB24: the scalar reference row pair and the two converters. The
// kernel keeps its working state in one process-wide record, so the
// converters hold the conversion lock for the whole kernel call.
#include "host/conversion_lock.h"
#include "kernels/bitmap_rows.h"
#include "kernels/colour_model.h"
#include "kernels/converters.h"
#include "kernels/i420_traversal.h"
#include "kernels/kernel_table.h"

namespace zodazi {

I420WalkState I420ToRgb24State;

namespace scalar {

void I420ToRgb24RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                        const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    for (int x = 0; x < width; x += 2) {
        const ChromaTerms terms = ChromaTermsOf(cb[x / 2], cr[x / 2]);
        StoreRgb24(ScaledLuma(upperLuma[x]), terms, upperRow + 3 * x);
        StoreRgb24(ScaledLuma(upperLuma[x + 1]), terms, upperRow + 3 * x + 3);
        StoreRgb24(ScaledLuma(lowerLuma[x]), terms, lowerRow + 3 * x);
        StoreRgb24(ScaledLuma(lowerLuma[x + 1]), terms, lowerRow + 3 * x + 3);
    }
}

}  // namespace scalar

std::int32_t I420ToRgb24BottomUp(const std::uint8_t* source, std::uint8_t* destination, std::int32_t,
                                 std::int32_t width, std::int32_t height) {
    ConversionLockGuard guard(&ProcessConversionLock);
    const std::ptrdiff_t stride = OutputStride(3, width);
    RunI420Kernel(ActiveKernels().i420ToRgb24, 3, I420ToRgb24State, source, destination + stride * (height - 1),
                  width, height, -stride);
    return 0;
}

std::int32_t I420ToRgb24TopDown(const std::uint8_t* source, std::uint8_t* destination, std::int32_t,
                                std::int32_t width, std::int32_t height) {
    ConversionLockGuard guard(&ProcessConversionLock);
    RunI420Kernel(ActiveKernels().i420ToRgb24, 3, I420ToRgb24State, source, destination, width, height,
                  OutputStride(3, width));
    return 0;
}

}  // namespace zodazi
