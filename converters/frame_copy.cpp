/*
 * Copies a YUY2 frame in one kernel run over the clamped byte amount, with no row walk or padding
 * step.
 */
#include "converters/frame_converter.h"
#include "converters/yuy2_walk.h"
#include "kernels/streamed_stores.h"

namespace zodazi {

std::int32_t CopyFrame(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                       std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    const std::int32_t bytes = Yuy2SourceAmount(sourceSize, width, height);
    // The last argument counts bytes here, while the row kernels of the frame walks count pixels.
    KernelOf<InputLayout::Yuy2, OutputLayout::Yuy2>(kernels).run(source, destination, bytes);
    OrderStreamedStores();
    return bytes;
}

}  // namespace zodazi
