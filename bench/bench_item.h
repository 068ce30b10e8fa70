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

enum class RouteKind { Converter, Driver, Peer, Reference, MemoryBound };

struct BenchItem {
    BenchItem(RouteKind kind, const Conversion* conversion, Orientation orientation, zodazi::CpuLevel level,
              std::string label, double bytes, std::function<void()> prepare, std::function<void()> run)
        : kind(kind),
          conversion(conversion),
          orientation(orientation),
          level(level),
          label(std::move(label)),
          bytes(bytes),
          prepare(std::move(prepare)),
          run(std::move(run)) {}

    RouteKind kind;
    // Null for the memory bound, which stands for every conversion that
    // moves the same number of bytes.
    const Conversion* conversion;
    Orientation orientation;
    zodazi::CpuLevel level;
    std::string label;
    // Bytes read plus bytes written by one call.
    double bytes;
    // Run before every sample, untimed: our routes choose their variant here.
    std::function<void()> prepare;
    std::function<void()> run;

    int callsPerSample = 1;
    // Seconds per call, one value per repetition.
    std::vector<double> seconds;
};

}  // namespace zodazi_bench
