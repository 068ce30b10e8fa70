// The peers' routes to our output layouts: libyuv's calls, and swscale with
// no scaling and its fastest flags.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_frames.h"
#include "bench/conversions.h"

namespace zodazi_bench {

struct PeerRoute {
    std::string name;
    // What varies with the frame size, such as libyuv's strip height.
    std::string detail;
    // What the route writes; a reference route writes another layout than
    // the conversion's and is timed but not compared against.
    OutputLayout layout;
    bool reference;
    // Converts `frames` into the destination given to PeerRoutes, which must
    // hold 4·w·h bytes.
    std::function<void()> run;
};

std::vector<PeerRoute> PeerRoutes(const Conversion& conversion, Orientation orientation, const BenchFrames& frames,
                                  std::uint8_t* destination);

}  // namespace zodazi_bench
