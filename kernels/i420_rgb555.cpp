// I420 to RGB555: the scalar reference row pair and the two converters. Its
// working state lives in the call, so it runs on any number of threads.
#include "kernels/bitmap_rows.h"
#include "kernels/colour_model.h"
#include "kernels/converters.h"
#include "kernels/i420_traversal.h"
#include "kernels/kernel_table.h"

namespace zodazi {

namespace scalar {

// Each pass converts a 2x2 block, so `width` must be even: with 5, the last pass would read luma
// column 5, past the row.
void I420ToRgb555RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                         const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    for (int x = 0; x < width; x += 2) {
        // Computed once and used for all four pixels; columns 6 and 7 of both rows take chroma
        // sample 3.
        const ChromaTerms terms = ChromaTermsOf(cb[x / 2], cr[x / 2]);
        StoreWord(PackRgb555(ScaledLuma(upperLuma[x]), terms), upperRow + 2 * x);
        StoreWord(PackRgb555(ScaledLuma(upperLuma[x + 1]), terms), upperRow + 2 * x + 2);
        StoreWord(PackRgb555(ScaledLuma(lowerLuma[x]), terms), lowerRow + 2 * x);
        StoreWord(PackRgb555(ScaledLuma(lowerLuma[x + 1]), terms), lowerRow + 2 * x + 2);
    }
}

}  // namespace scalar

// Starts at the last output row in memory and steps back by a negative stride, so with height 480
// the picture's top row lands at row 479 of the buffer.
std::int32_t I420ToRgb555BottomUp(const std::uint8_t* source, std::uint8_t* destination, std::int32_t,
                                  std::int32_t width, std::int32_t height) {
    // Needs no initial values: RunI420Kernel fills the record before its loop reads it.
    I420WalkState state;
    const std::ptrdiff_t stride = OutputStride(2, width);
    RunI420Kernel(ActiveKernels().i420ToRgb555, 2, state, source, destination + stride * (height - 1), width,
                  height, -stride);
    return 0;
}

std::int32_t I420ToRgb555TopDown(const std::uint8_t* source, std::uint8_t* destination, std::int32_t,
                                 std::int32_t width, std::int32_t height) {
    // A local record, unlike the shared one of the RGB24 converters, so no lock is taken here.
    I420WalkState state;
    RunI420Kernel(ActiveKernels().i420ToRgb555, 2, state, source, destination, width, height,
                  OutputStride(2, width));
    return 0;
}

}  // namespace zodazi
