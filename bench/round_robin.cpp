#include "bench/round_robin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>

namespace zodazi_bench {

namespace {

// Where the shared rotation stands; one counter for every item, so that the
// sets touched between two uses of one set are the same whoever runs.
class Rotation {
public:
    const std::function<void()>& Next(const BenchItem& item) {
        return item.runs[turn++ % item.runs.size()];
    }

private:
    std::size_t turn = 0;
};

// One untimed call first, so that a sample does not pay for the code, page
// tables and branch history the previous item displaced; with one buffer set
// it also brings the route's working set into cache.
double TimeCalls(BenchItem& item, int calls, Rotation& rotation) {
    rotation.Next(item)();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) rotation.Next(item)();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

}  // namespace

void TimeRoundRobin(std::vector<BenchItem>& items, int repetitions, double sampleSeconds) {
    Rotation rotation;
    for (BenchItem& item : items) {
        const double once = std::max(TimeCalls(item, 1, rotation), 1e-9);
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
            item->seconds.push_back(TimeCalls(*item, item->callsPerSample, rotation) / item->callsPerSample);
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
