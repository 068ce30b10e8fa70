// How fast an open decompressor converts, as a player sees it: frames per
// second of ICDecompress on an active sequence.
#pragma once

#include "check/built_in_frames.h"

namespace check {

// The best of a few short rounds on one thread, the machine's other work
// aside; 0 when the driver refused the sequence or a frame.
double FramesPerSecond(HIC codec, const zodazi::Conversion& conversion, FrameSize size);

}  // namespace check
