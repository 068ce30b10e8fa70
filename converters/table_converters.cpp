// One converter a row, instantiated from the row itself: its input's walk
// over the row kernel of its pair of layouts, its output's pixel size and
// its orientation.
#include "converters/table_converters.h"

#include <utility>

#include "converters/i420_shared_state.h"
#include "converters/i420_walk.h"
#include "converters/yuy2_walk.h"

namespace zodazi {

namespace {

// An input layout's frame walk: a layout without one has no converters.
template <InputLayout Input>
struct FrameWalk;

template <>
struct FrameWalk<InputLayout::Yuy2> {
    template <std::size_t Index>
    static std::int32_t Convert(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
        constexpr const Conversion& row = Conversions[Index];
        if constexpr (Copies(row.input, row.output)) {
            return CopyFrame(kernels, source, destination, sourceSize, width, height);
        } else {
            WalkYuy2Frame(KernelOf<row.input, row.output>(kernels).run, row.PixelBytes(), source,
                          PlaceRows(destination, row.PixelBytes(), width, height, row.BottomUp()),
                          Yuy2SourceAmount(sourceSize, width, height), width);
            return 0;
        }
    }
};

template <>
struct FrameWalk<InputLayout::I420> {
    // The I420 walk takes its planes from the width and height alone.
    template <std::size_t Index>
    static std::int32_t Convert(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                std::int32_t, std::int32_t width, std::int32_t height) {
        constexpr const Conversion& row = Conversions[Index];
        const OutputRows rows = PlaceRows(destination, row.PixelBytes(), width, height, row.BottomUp());
        const I420WalkState state = row.processWideState ? SharedI420WalkState(source, rows, width, height)
                                                         : I420WalkStateOf(source, rows, width, height);
        WalkI420Frame(KernelOf<row.input, row.output>(kernels).run, row.PixelBytes(), state);
        return 0;
    }
};

template <std::size_t... Index>
constexpr std::array<FrameConverter, sizeof...(Index)> ConvertersByRow(std::index_sequence<Index...>) {
    return {&FrameWalk<Conversions[Index].input>::template Convert<Index>...};
}

constexpr std::array<FrameConverter, ConversionCount> Converters =
    ConvertersByRow(std::make_index_sequence<ConversionCount>());

}  // namespace

FrameConverter ConverterOf(const Conversion& conversion) {
    return Converters[static_cast<std::size_t>(&conversion - Conversions.data())];
}

}  // namespace zodazi
