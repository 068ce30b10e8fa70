/*
 * Walks an I420 frame two luma rows at a time, giving the row function both luma rows, the chroma
 * row they share and two output rows. The frame's layout is first worked out into the caller's
 * state, which the loop then reads.
 */
#include "kernels/i420_traversal.h"

namespace zodazi {

void RunI420Kernel(I420RowPairFn rowPair, I420WalkState& state, const std::uint8_t* source,
                   std::uint8_t* firstRow, std::int32_t width, std::int32_t height, std::int32_t pairStep,
                   int outputPixelBytes) {
    const std::int32_t w = static_cast<std::int16_t>(width);
    const std::int32_t h = static_cast<std::int16_t>(height);
    state.source = source;
    state.firstRow = firstRow;
    state.width = w;
    state.lumaSize = w * h;
    state.chromaSize = state.lumaSize / 4;
    // Half of `pairStep`, sign kept, so a negative step puts the lower row at a lower address.
    state.rowPitch = pairStep >> 1;
    state.lumaPairAdvance = 2 * w;
    state.outputPairAdvance = pairStep - outputPixelBytes * w;

    // For 640x480, Cb starts at byte 307200 and Cr at 384000.
    const std::uint8_t* cb = source + state.lumaSize;
    const std::uint8_t* cr = cb + state.chromaSize;
    std::uint8_t* output = firstRow;
    for (std::int32_t upper = 0; upper < state.lumaSize; upper += state.lumaPairAdvance) {
        rowPair(source + upper, source + upper + w, cb, cr, output, output + state.rowPitch, w);
        cb += w / 2;
        cr += w / 2;
        // Past the upper row just written, then on to the next pair's upper row.
        output += static_cast<std::ptrdiff_t>(outputPixelBytes) * w + state.outputPairAdvance;
    }
}

}  // namespace zodazi
