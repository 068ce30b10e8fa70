/*
 * Turns three-plane frames into packed output two rows at a time. I420WalkStateOf fixes the plane
 * sizes and strides first; WalkI420Frame then works from that record, pairing two luma rows with
 * one row of each chroma plane.
 */
#include "converters/i420_walk.h"

#include "kernels/streamed_stores.h"

namespace zodazi {

I420WalkState I420WalkStateOf(const std::uint8_t* source, OutputRows output, std::int32_t width,
                              std::int32_t height) {
    I420WalkState state;
    state.source = source;
    state.firstRow = output.firstRow;
    state.width = static_cast<std::int16_t>(width);
    // For 320 by 240 this is 76800, and each chroma plane is 19200, so cb starts at byte 76800 and
    // cr at 96000.
    state.lumaSize = state.width * static_cast<std::int16_t>(height);
    state.chromaSize = state.lumaSize / 4;
    state.rowPitch = output.stride;
    state.lumaPairAdvance = 2 * state.width;
    return state;
}

void WalkI420Frame(I420RowPairFn rowPair, int outputPixelBytes, const I420WalkState& state) {
    const std::uint8_t* cb = state.source + state.lumaSize;
    const std::uint8_t* cr = cb + state.chromaSize;
    std::uint8_t* output = state.firstRow;
    for (std::int32_t upper = 0; upper < state.lumaSize; upper += state.lumaPairAdvance) {
        const std::uint8_t* upperLuma = state.source + upper;
        std::uint8_t* lowerRow = output + state.rowPitch;
        rowPair(upperLuma, upperLuma + state.width, cb, cr, output, lowerRow, state.width);
        ClearRowPadding(output, outputPixelBytes, state.width);
        ClearRowPadding(lowerRow, outputPixelBytes, state.width);
        // Chroma has half the luma's columns: at width 320 each plane moves on by 160 bytes per
        // row pair.
        cb += state.width / 2;
        cr += state.width / 2;
        output += 2 * state.rowPitch;
    }
    OrderStreamedStores();
}

}  // namespace zodazi
