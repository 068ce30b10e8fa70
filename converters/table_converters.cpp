// One converter a row, instantiated from the row itself: its input's walk
// over its row kernel, its output's pixel size and its orientation.
#include "converters/table_converters.h"

#include <array>
#include <utility>

#include "converters/i420_shared_state.h"
#include "converters/i420_walk.h"
#include "converters/yuy2_walk.h"

namespace zodazi {

namespace {

template <std::size_t Index>
std::int32_t ConvertByRow(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                          std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    constexpr const Conversion& row = Conversions[Index];
    constexpr int pixelBytes = row.PixelBytes();
    if constexpr (row.output == OutputLayout::Yuy2) {
        return CopyFrame(kernels, source, destination, sourceSize, width, height);
    } else if constexpr (row.input == InputLayout::Yuy2) {
        WalkYuy2Frame(kernels.*row.yuy2Row, pixelBytes, source,
                      PlaceRows(destination, pixelBytes, width, height, row.BottomUp()),
                      Yuy2SourceAmount(sourceSize, width, height), width);
        return 0;
    } else {
        // The I420 walk takes its planes from the width and height alone.
        const OutputRows rows = PlaceRows(destination, pixelBytes, width, height, row.BottomUp());
        const I420WalkState state = row.processWideState ? SharedI420WalkState(source, rows, width, height)
                                                         : I420WalkStateOf(source, rows, width, height);
        WalkI420Frame(kernels.*row.i420Rows, pixelBytes, state);
        return 0;
    }
}

template <std::size_t... Index>
constexpr std::array<FrameConverter, sizeof...(Index)> ConvertersByRow(std::index_sequence<Index...>) {
    return {&ConvertByRow<Index>...};
}

constexpr std::array<FrameConverter, ConversionCount> Converters =
    ConvertersByRow(std::make_index_sequence<ConversionCount>());

}  // namespace

FrameConverter ConverterOf(const Conversion& conversion) {
    return Converters[static_cast<std::size_t>(&conversion - Conversions)];
}

}  // namespace zodazi
