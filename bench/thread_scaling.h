// Conversions on several threads at once, one driver instance each, through
// DriverProc: every 1080p conversion should scale with the threads. I420 to
// RGB24 writes its process-wide record under the conversion lock and walks
// the frame from a copy outside it, so it should scale too.
#pragma once

#include <ostream>

#include "bench/bench_options.h"

namespace zodazi_bench {

void RunThreadScaling(const BenchOptions& options, std::ostream& out);

}  // namespace zodazi_bench
