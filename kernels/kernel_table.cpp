#include "kernels/kernel_table.h"

namespace zodazi {

namespace {

constexpr KernelTable ScalarKernels = {scalar::Yuy2ToRgb24Row, scalar::Yuy2ToRgb555Row, scalar::Yuy2ToRgb565Row,
                                       scalar::I420ToRgb24RowPair, scalar::I420ToRgb555RowPair};
constexpr KernelTable Sse2Kernels = {sse2::Yuy2ToRgb24Row, sse2::Yuy2ToRgb555Row, sse2::Yuy2ToRgb565Row,
                                     sse2::I420ToRgb24RowPair, sse2::I420ToRgb555RowPair};
constexpr KernelTable Avx2Kernels = {avx2::Yuy2ToRgb24Row, avx2::Yuy2ToRgb555Row, avx2::Yuy2ToRgb565Row,
                                     avx2::I420ToRgb24RowPair, avx2::I420ToRgb555RowPair};

const CpuLevel detectedLevel = DetectCpuLevel();

}  // namespace

const KernelTable& SelectKernels(CpuLevel level) {
    if (level >= CpuLevel::Avx2) return Avx2Kernels;
    if (level >= CpuLevel::Sse2) return Sse2Kernels;
    return ScalarKernels;
}

CpuLevel DetectedCpuLevel() { return detectedLevel; }

}  // namespace zodazi
