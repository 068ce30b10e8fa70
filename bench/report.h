// The benchmark's tables, as Markdown so that they read in a terminal and
// paste into a document unchanged.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "bench/bench_item.h"
#include "bench/bench_options.h"

namespace zodazi_bench {

class MarkdownTable {
public:
    explicit MarkdownTable(std::vector<std::string> header);
    void Add(std::vector<std::string> row);
    void Print(std::ostream& out) const;

private:
    std::vector<std::vector<std::string>> rows;
};

std::string Fixed(double value, int decimals);

// The times of one size once its items are timed; their routes are dropped,
// so nothing here refers to the buffers they converted.
struct SizeResult {
    FrameSize size;
    // One: timed in cache. More: each call took the next of these sets, so
    // timed out of cache; `footprintBytes` is all of them together.
    int bufferSets;
    double footprintBytes;
    std::vector<BenchItem> items;
};

// Every item of one size: best round and spread, frames per second, GB/s.
void PrintItems(const SizeResult& result, std::ostream& out);

// Per conversion, orientation and size: the level the driver uses against
// the level below it, the faster peer and the limit (the faster copy of the
// same traffic), with the targets. With `reference`, also the peers', memcpy's
// and the limit's frame rates there, one line each, for the run under Wine
// to compare with.
void PrintSummary(const std::vector<SizeResult>& results, std::ostream& out, std::ostream* reference);

// The summary a terminal shows whole: per size and conversion, the slower
// orientation at the level the driver uses against each target, marked
// "ok" or "NO", and how many were met.
void PrintBrief(const std::vector<SizeResult>& results, std::ostream& out);

}  // namespace zodazi_bench
