// Converts small frames by every route the benchmark times and compares them
// before anything is timed: each of our routes (every variant, converter and
// DriverProc) must give the scalar converter's bytes, and each peer route the
// same layout with colours close to ours and nothing written past the frame,
// so that the timings compare like with like.
#pragma once

#include <ostream>
#include <vector>

#include "bench/bench_options.h"

namespace zodazi_bench {

// Checks one frame of each width among `sizes` (peers' SIMD paths depend on
// the width) and prints a table; false if a route of ours differs or a peer
// writes another layout or past the frame.
bool CheckOutputs(const std::vector<FrameSize>& sizes, std::ostream& out);

}  // namespace zodazi_bench
