// Timing on a shared, noisy machine: every repetition runs every item once,
// so that a slow spell of the machine falls on all items alike.
#pragma once

#include <vector>

#include "bench/bench_item.h"

namespace zodazi_bench {

// Warms each item up, sizes its samples to take at least `sampleSeconds`,
// then times `repetitions` rounds of all items. Every call of every item
// takes the next buffer set of one rotation that all items share, so with
// several sets no call finds the frames the previous calls left in cache.
void TimeRoundRobin(std::vector<BenchItem>& items, int repetitions, double sampleSeconds);

struct Spread {
    double median;
    double low;
    double high;
};

Spread SpreadOf(std::vector<double> values);

}  // namespace zodazi_bench
