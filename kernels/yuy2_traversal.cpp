#include "kernels/yuy2_traversal.h"

#include <cstddef>

namespace zodazi {

std::int32_t Yuy2SourceAmount(std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    const std::int64_t frame = 2 * static_cast<std::int64_t>(width) * rows;
    const std::uint32_t asked = static_cast<std::uint32_t>(sourceSize);
    if (asked == 0 || asked > frame) return static_cast<std::int32_t>(frame);
    return sourceSize;
}

void RunYuy2Kernel(Yuy2RowFn row, const std::uint8_t* source, std::uint8_t* firstRow,
                   std::int32_t sourceSize, std::int32_t rowBytes, std::int32_t outputRowBytes,
                   std::int32_t rowAdjust) {
    const int width = rowBytes / 2;
    const std::ptrdiff_t outputStep = static_cast<std::ptrdiff_t>(outputRowBytes) + rowAdjust;
    std::uint8_t* output = firstRow;
    std::int32_t consumed = 0;
    do {
        row(source + consumed, output, width);
        consumed += rowBytes;
        output += outputStep;
    } while (consumed < sourceSize);
}

void Yuy2ConvertBottomUp(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source,
                         std::uint8_t* destination, std::int32_t sourceSize, std::int32_t width,
                         std::int32_t height) {
    const std::int32_t outputRowBytes = outputPixelBytes * width;
    RunYuy2Kernel(row, source, destination + static_cast<std::ptrdiff_t>(outputRowBytes) * (height - 1),
                  Yuy2SourceAmount(sourceSize, width, height), 2 * width, outputRowBytes, -2 * outputRowBytes);
}

void Yuy2ConvertTopDown(Yuy2RowFn row, int outputPixelBytes, const std::uint8_t* source,
                        std::uint8_t* destination, std::int32_t sourceSize, std::int32_t width,
                        std::int32_t height) {
    RunYuy2Kernel(row, source, destination, Yuy2SourceAmount(sourceSize, width, height), 2 * width,
                  outputPixelBytes * width, 0);
}

}  // namespace zodazi
