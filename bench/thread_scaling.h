// Conversions on several threads at once, one driver instance each, through
// DriverProc: the 1080p conversions that keep their state per call should
// scale with the threads; I420 to RGB24 keeps process-wide state and runs
// under the conversion lock, so it should not.
#pragma once

#include <ostream>

#include "bench/bench_options.h"

namespace zodazi_bench {

void RunThreadScaling(const BenchOptions& options, std::ostream& out);

}  // namespace zodazi_bench
