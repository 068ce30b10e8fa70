// What one run of the benchmark measures, from the environment and the
// command line.
#pragma once

#include <string>
#include <vector>

namespace zodazi_bench {

struct FrameSize {
    int width;
    int height;
};

struct BenchOptions {
    std::vector<FrameSize> sizes;
    // Round-robin repetitions, and the least time one timed sample of an item
    // takes (short conversions run several times per sample).
    int repetitions;
    double sampleSeconds;
    // The multi-thread section: how long each measurement converts, and how
    // often it is repeated.
    double threadSeconds;
    int threadRepetitions;
    // Only the output check on a small frame, no timing.
    bool checkOnly;
    // Where to write the peers' and the limit copies' frame rates for the
    // run under Wine, or empty.
    std::string referencePath;
    // Where every table goes, the terminal then getting the brief summary
    // alone; empty for every table on the standard output.
    std::string detailsPath;
};

// Defaults, then BENCH_QUICK=1, BENCH_SIZES=WxH,... and BENCH_REPS=N from the
// environment, then --quick, --sizes=WxH,..., --reps=N, --check-only and
// --reference=PATH and --details=PATH.
// False, with `error` set, for a value it cannot use.
bool ReadBenchOptions(int argc, char** argv, BenchOptions& options, std::string& error);

std::string SizeName(const FrameSize& size);

}  // namespace zodazi_bench
