// The six YUY2 converters: one walk, the row of the caller's level for the
// output layout, the rows placed for the orientation. They keep their state
// in the call and take no lock.
#include "converters/frame_converter.h"
#include "converters/yuy2_walk.h"

namespace zodazi {

namespace {

// Row names a KernelTable member, so the layout is fixed at compile time while the variant still
// comes from the caller's table. PixelBytes must match what Row writes, because the output stride
// is computed from it.
template <Yuy2RowFn KernelTable::*Row, int PixelBytes, bool BottomUp>
inline std::int32_t ConvertYuy2(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    // A bottom-up RGB24 frame of 854x480 has 2562 pixel bytes a row and a stride of 2564, so
    // picture row 0 goes to destination + 1228156 and each later row lies 2564 bytes lower.
    WalkYuy2Frame(kernels.*Row, PixelBytes, source, PlaceRows(destination, PixelBytes, width, height, BottomUp),
                  Yuy2SourceAmount(sourceSize, width, height), width);
    // Zero whatever the amount read, unlike CopyFrame, which answers its byte count.
    return 0;
}

}  // namespace

std::int32_t Yuy2ToRgb24BottomUp(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                 std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    return ConvertYuy2<&KernelTable::yuy2ToRgb24, 3, true>(kernels, source, destination, sourceSize, width, height);
}

// Picture row 0 lands at destination itself and the stride stays positive.
std::int32_t Yuy2ToRgb24TopDown(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    return ConvertYuy2<&KernelTable::yuy2ToRgb24, 3, false>(kernels, source, destination, sourceSize, width, height);
}

// Two-byte pixels of an even width fill a multiple of 4 bytes, so these rows need no padding: 854
// pixels take 1708.
std::int32_t Yuy2ToRgb555BottomUp(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                  std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    return ConvertYuy2<&KernelTable::yuy2ToRgb555, 2, true>(kernels, source, destination, sourceSize, width, height);
}

std::int32_t Yuy2ToRgb555TopDown(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                 std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    return ConvertYuy2<&KernelTable::yuy2ToRgb555, 2, false>(kernels, source, destination, sourceSize, width,
                                                             height);
}

// Differs from the 5-5-5 converter in the kernel alone, so a mix-up of the two would show in the
// colours, not in the row placement.
std::int32_t Yuy2ToRgb565BottomUp(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                  std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    return ConvertYuy2<&KernelTable::yuy2ToRgb565, 2, true>(kernels, source, destination, sourceSize, width, height);
}

// Orientation comes from the template argument, not from the sign of height, which PlaceRows takes
// as a positive row count.
std::int32_t Yuy2ToRgb565TopDown(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                 std::int32_t sourceSize, std::int32_t width, std::int32_t height) {
    return ConvertYuy2<&KernelTable::yuy2ToRgb565, 2, false>(kernels, source, destination, sourceSize, width,
                                                             height);
}

}  // namespace zodazi
