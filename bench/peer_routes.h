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
    // What the route writes: our layout, or for a reference route the 4-byte
    // blue, green, red, alpha of the peers' intermediate, timed and compared
    // by colour only.
    OutputLayout layout;
    bool reference;
    // Converts `frames` into the destination given to PeerRoutes, which must
    // hold 4·w·h bytes.
    std::function<void()> run;
};

// The peers' routes for a conversion; throws for a conversion that has none,
// so that no conversion is timed against another's peers.
std::vector<PeerRoute> PeerRoutes(const Conversion& conversion, Orientation orientation, const BenchFrames& frames,
                                  std::uint8_t* destination);

// The bytes a route writes for a frame.
std::size_t RouteFrameBytes(const PeerRoute& route, int width, int height);

}  // namespace zodazi_bench
