// The row variants of each instruction-set level: constant tables, nothing
// chosen for the process. Whoever converts names the level; the driver takes
// the level detected once at load.
#pragma once

#include "kernels/cpu_features.h"
#include "kernels/row_functions.h"

namespace zodazi {

struct KernelTable {
    Yuy2RowFn yuy2ToRgb24;
    Yuy2RowFn yuy2ToRgb555;
    Yuy2RowFn yuy2ToRgb565;
    I420RowPairFn i420ToRgb24;
    I420RowPairFn i420ToRgb555;
    CopyFn yuy2Copy;  // the frame copy, YUY2 to YUY2
};

// The best variants at or below `level`, which must be one the processor
// runs (at most DetectedCpuLevel()): nothing here checks it.
const KernelTable& SelectKernels(CpuLevel level);

// The highest level this processor runs, detected when the library loads.
CpuLevel DetectedCpuLevel();

}  // namespace zodazi
