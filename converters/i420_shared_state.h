// The one conversion whose working state is process-wide: I420 to RGB24
// keeps its walk record in I420ToRgb24State, written under the conversion
// lock.
#pragma once

#include "converters/i420_walk.h"

namespace zodazi {

extern I420WalkState I420ToRgb24State;

// Writes the frame's record into I420ToRgb24State under the lock and
// answers a copy of it, which the walk runs from, outside the lock.
I420WalkState SharedI420WalkState(const std::uint8_t* source, OutputRows output, std::int32_t width,
                                  std::int32_t height);

}  // namespace zodazi
