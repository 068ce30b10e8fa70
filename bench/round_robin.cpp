#include "bench/round_robin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace zodazi_bench {

namespace {

// One untimed call first: a sample measures the route on its own working
// set, not the misses the previous item left behind.
double TimeCalls(BenchItem& item, int calls) {
    if (item.prepare) item.prepare();
    item.run();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) item.run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

}  // namespace

void TimeRoundRobin(std::vector<BenchItem>& items, int repetitions, double sampleSeconds) {
    for (BenchItem& item : items) {
        const double once = std::max(TimeCalls(item, 1), 1e-9);
        item.callsPerSample = std::max(1, static_cast<int>(std::ceil(sampleSeconds / once)));
        item.seconds.clear();
    }
    // A new order every round (the same in every run), so that no item
    // always follows the same neighbour.
    std::vector<BenchItem*> order;
    for (BenchItem& item : items) order.push_back(&item);
    std::mt19937 shuffler(1);
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        std::shuffle(order.begin(), order.end(), shuffler);
        for (BenchItem* item : order)
            item->seconds.push_back(TimeCalls(*item, item->callsPerSample) / item->callsPerSample);
    }
}

Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) return {0, 0, 0};
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

}  // namespace zodazi_bench
