// The row steps in use, one table for the process, chosen from the
// processor's features when the library loads.
#pragma once

#include "kernels/row_functions.h"

namespace zodazi {

enum class CpuLevel { Scalar = 0, Sse2 = 1, Avx2 = 2 };

struct KernelTable {
    Yuy2RowFn yuy2ToRgb24;
    Yuy2RowFn yuy2ToRgb555;
    Yuy2RowFn yuy2ToRgb565;
    I420RowPairFn i420ToRgb24;
    I420RowPairFn i420ToRgb555;
};

// The best variants at or below `level`.
KernelTable SelectKernels(CpuLevel level);

// The table the converters use.
const KernelTable& ActiveKernels();

// Makes the converters use the variants of `level`, capped at what the
// processor has; answers the level now in use. For tests and benchmarks:
// the driver itself never calls it.
CpuLevel ForceKernelLevel(CpuLevel level);

}  // namespace zodazi
