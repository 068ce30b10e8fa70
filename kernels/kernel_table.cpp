#include "kernels/kernel_table.h"

#include "kernels/cpu_features.h"

namespace zodazi {

KernelTable SelectKernels(CpuLevel level) {
    KernelTable table = {scalar::Yuy2ToRgb24Row, scalar::Yuy2ToRgb555Row, scalar::Yuy2ToRgb565Row,
                         scalar::I420ToRgb24RowPair, scalar::I420ToRgb555RowPair};
    if (level < CpuLevel::Sse2) return table;
    if (level < CpuLevel::Avx2) return table;
    return table;
}

namespace {

const CpuLevel detectedLevel = DetectCpuLevel();
KernelTable activeKernels = SelectKernels(detectedLevel);

}  // namespace

const KernelTable& ActiveKernels() { return activeKernels; }

CpuLevel ForceKernelLevel(CpuLevel level) {
    if (level > detectedLevel) level = detectedLevel;
    activeKernels = SelectKernels(level);
    return level;
}

}  // namespace zodazi
