// The four I420 converters. I420 to RGB24 keeps its working state in one
// process-wide record, I420ToRgb24State, written and copied out under the
// conversion lock; I420 to RGB555 keeps the same record in the call and
// takes no lock.
#include "converters/frame_converter.h"
#include "converters/i420_walk.h"
#include "host/conversion_lock.h"

namespace zodazi {

I420WalkState I420ToRgb24State;

namespace {

template <bool BottomUp>
inline std::int32_t ConvertI420ToRgb24(const KernelTable& kernels, const std::uint8_t* source,
                                       std::uint8_t* destination, std::int32_t width, std::int32_t height) {
    const OutputRows rows = PlaceRows(destination, 3, width, height, BottomUp);
    // The walk runs from a copy, outside the lock: it touches the caller's
    // memory, and a fault there that the host catches unwinds through this
    // frame without running the guard's destructor (the library is built
    // without exceptions), which would leave the lock held for good. Nothing
    // under the lock touches the caller's memory. Frames on different
    // threads convert at once.
    I420WalkState state;
    {
        ConversionLockGuard guard(&ProcessConversionLock);
        I420ToRgb24State = I420WalkStateOf(source, rows, width, height);
        state = I420ToRgb24State;
    }
    WalkI420Frame(kernels.i420ToRgb24, 3, state);
    return 0;
}

template <bool BottomUp>
inline std::int32_t ConvertI420ToRgb555(const KernelTable& kernels, const std::uint8_t* source,
                                        std::uint8_t* destination, std::int32_t width, std::int32_t height) {
    const I420WalkState state =
        I420WalkStateOf(source, PlaceRows(destination, 2, width, height, BottomUp), width, height);
    WalkI420Frame(kernels.i420ToRgb555, 2, state);
    return 0;
}

}  // namespace

// The I420 converters do not read the source size: the planes follow from
// the width and height alone.
std::int32_t I420ToRgb24BottomUp(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                 std::int32_t, std::int32_t width, std::int32_t height) {
    return ConvertI420ToRgb24<true>(kernels, source, destination, width, height);
}

std::int32_t I420ToRgb24TopDown(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                std::int32_t, std::int32_t width, std::int32_t height) {
    return ConvertI420ToRgb24<false>(kernels, source, destination, width, height);
}

std::int32_t I420ToRgb555BottomUp(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                  std::int32_t, std::int32_t width, std::int32_t height) {
    return ConvertI420ToRgb555<true>(kernels, source, destination, width, height);
}

std::int32_t I420ToRgb555TopDown(const KernelTable& kernels, const std::uint8_t* source, std::uint8_t* destination,
                                 std::int32_t, std::int32_t width, std::int32_t height) {
    return ConvertI420ToRgb555<false>(kernels, source, destination, width, height);
}

}  // namespace zodazi
