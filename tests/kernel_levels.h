// The variant levels a kernel test walks: every level this processor has,
// each kernel checked only where its level brought a new variant.
#pragma once

#include <vector>

#include "kernels/cpu_features.h"
#include "kernels/kernel_table.h"

namespace kernel_test {

using zodazi::CpuLevel;

enum class Kernel { Yuy2ToRgb24, Yuy2ToRgb555, Yuy2ToRgb565, I420ToRgb24, I420ToRgb555 };

inline const char* LevelName(CpuLevel level) {
    switch (level) {
        case CpuLevel::Scalar: return "scalar";
        case CpuLevel::Sse2: return "sse2";
        case CpuLevel::Avx2: return "avx2";
    }
    return "?";
}

inline bool SameVariant(const zodazi::KernelTable& a, const zodazi::KernelTable& b, Kernel kernel) {
    switch (kernel) {
        case Kernel::Yuy2ToRgb24: return a.yuy2ToRgb24 == b.yuy2ToRgb24;
        case Kernel::Yuy2ToRgb555: return a.yuy2ToRgb555 == b.yuy2ToRgb555;
        case Kernel::Yuy2ToRgb565: return a.yuy2ToRgb565 == b.yuy2ToRgb565;
        case Kernel::I420ToRgb24: return a.i420ToRgb24 == b.i420ToRgb24;
        case Kernel::I420ToRgb555: return a.i420ToRgb555 == b.i420ToRgb555;
    }
    return false;
}

// Scalar first, then each higher level the processor runs whose variant of
// `kernel` differs from the level below.
inline std::vector<CpuLevel> LevelsToCheck(Kernel kernel) {
    const CpuLevel top = zodazi::DetectCpuLevel();
    std::vector<CpuLevel> levels{CpuLevel::Scalar};
    for (int l = 1; l <= static_cast<int>(top); ++l) {
        const CpuLevel level = static_cast<CpuLevel>(l), below = static_cast<CpuLevel>(l - 1);
        if (!SameVariant(zodazi::SelectKernels(level), zodazi::SelectKernels(below), kernel)) levels.push_back(level);
    }
    return levels;
}

// Makes the converters run one level's variants for a scope, then puts the
// processor's best level back.
class ForcedLevel {
public:
    explicit ForcedLevel(CpuLevel level) { zodazi::ForceKernelLevel(level); }
    ~ForcedLevel() { zodazi::ForceKernelLevel(zodazi::DetectCpuLevel()); }
    ForcedLevel(const ForcedLevel&) = delete;
    ForcedLevel& operator=(const ForcedLevel&) = delete;
};

}  // namespace kernel_test
