#include "kernels/kernel_table.h"

#include "kernels/cpu_features.h"

namespace zodazi {

KernelTable SelectKernels(CpuLevel level) {
    KernelTable table = {scalar::Yuy2ToRgb24Row, scalar::Yuy2ToRgb555Row, scalar::Yuy2ToRgb565Row,
                         scalar::I420ToRgb24RowPair, scalar::I420ToRgb555RowPair};
    if (level < CpuLevel::Sse2) return table;
    table = {sse2::Yuy2ToRgb24Row, sse2::Yuy2ToRgb555Row, sse2::Yuy2ToRgb565Row, sse2::I420ToRgb24RowPair,
             sse2::I420ToRgb555RowPair};
    if (level < CpuLevel::Avx2) return table;
    table = {avx2::Yuy2ToRgb24Row, avx2::Yuy2ToRgb555Row, avx2::Yuy2ToRgb565Row, avx2::I420ToRgb24RowPair,
             avx2::I420ToRgb555RowPair};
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
