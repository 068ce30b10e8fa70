// One timed route of one frame size: what it is, how to run it, and the
// times it took.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/conversions.h"
#include "kernels/kernel_table.h"

namespace zodazi_bench {

enum class RouteKind { Converter, Driver, Peer, Reference, LimitCopy };

struct BenchItem {
    BenchItem(RouteKind kind, const Conversion* conversion, Orientation orientation, zodazi::CpuLevel level,
              std::string label, double bytes, std::vector<std::function<void()>> runs)
        : kind(kind),
          conversion(conversion),
          orientation(orientation),
          level(level),
          label(std::move(label)),
          bytes(bytes),
          runs(std::move(runs)) {}

    RouteKind kind;
    // Null for a limit copy, which stands for every conversion that moves
    // the same number of bytes.
    const Conversion* conversion;
    Orientation orientation;
    zodazi::CpuLevel level;
    std::string label;
    // Bytes read plus bytes written by one call.
    double bytes;
    // The same route on each of the size's buffer sets: calls take them in
    // turn, so that where there are several, each call finds its frames out
    // of the cache.
    std::vector<std::function<void()>> runs;

    // Bytes past a cache line of both its source and its destination
    // (line_offsets.h).
    int lineOffset = 0;

    int callsPerSample = 1;
    // Seconds per call, one value per repetition.
    std::vector<double> seconds;
};

}  // namespace zodazi_bench
