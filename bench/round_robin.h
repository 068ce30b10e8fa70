// Timing on a shared, noisy machine: every repetition runs every item once,
// so that a slow spell of the machine falls on all items alike.
#pragma once

#include <vector>

#include "bench/bench_item.h"

namespace zodazi_bench {

// Warms each item up, sizes its samples to take at least `sampleSeconds`,
// then times `repetitions` rounds of all items.
void TimeRoundRobin(std::vector<BenchItem>& items, int repetitions, double sampleSeconds);

struct Spread {
    double median;
    double low;
    double high;
};

Spread SpreadOf(std::vector<double> values);

}  // namespace zodazi_bench
