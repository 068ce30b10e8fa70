#include "converters/i420_shared_state.h"

#include "host/conversion_lock.h"

namespace zodazi {

I420WalkState I420ToRgb24State;

// The walk runs from the copy, outside the lock: it touches the caller's
// memory, and a fault there that the host catches unwinds through the
// converter without running the guard's destructor (the library is built
// without exceptions), which would leave the lock held for good. Nothing
// under the lock touches the caller's memory, and frames on different
// threads convert at once.
I420WalkState SharedI420WalkState(const std::uint8_t* source, OutputRows output, std::int32_t width,
                                  std::int32_t height) {
    ConversionLockGuard guard(&ProcessConversionLock);
    I420ToRgb24State = I420WalkStateOf(source, output, width, height);
    return I420ToRgb24State;
}

}  // namespace zodazi
