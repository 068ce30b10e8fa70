// What the kernel tests walk: the ten converters, and every variant level
// this processor has, each kernel checked only where its level brought a new
// variant.
#pragma once

#include <vector>

#include "kernels/converters.h"
#include "kernels/cpu_features.h"
#include "kernels/kernel_table.h"
#include "tests/yuv_reference.h"

namespace kernel_test {

using reference::Output;
using zodazi::CpuLevel;

enum class Kernel { Yuy2ToRgb24, Yuy2ToRgb555, Yuy2ToRgb565, I420ToRgb24, I420ToRgb555 };

enum class Input { Yuy2, I420 };

struct Converter {
    const char* name;
    zodazi::FrameConverter convert;
    Input input;
    Output output;
    bool bottomUp;
    Kernel kernel;
};

// Those of one input, bottom-up and top-down of each kernel in turn.
inline std::vector<Converter> ConvertersOf(Input input) {
    static const Converter all[] = {
        {"Yuy2ToRgb24BottomUp", zodazi::Yuy2ToRgb24BottomUp, Input::Yuy2, Output::Rgb24, true, Kernel::Yuy2ToRgb24},
        {"Yuy2ToRgb24TopDown", zodazi::Yuy2ToRgb24TopDown, Input::Yuy2, Output::Rgb24, false, Kernel::Yuy2ToRgb24},
        {"Yuy2ToRgb555BottomUp", zodazi::Yuy2ToRgb555BottomUp, Input::Yuy2, Output::Rgb555, true,
         Kernel::Yuy2ToRgb555},
        {"Yuy2ToRgb555TopDown", zodazi::Yuy2ToRgb555TopDown, Input::Yuy2, Output::Rgb555, false,
         Kernel::Yuy2ToRgb555},
        {"Yuy2ToRgb565BottomUp", zodazi::Yuy2ToRgb565BottomUp, Input::Yuy2, Output::Rgb565, true,
         Kernel::Yuy2ToRgb565},
        {"Yuy2ToRgb565TopDown", zodazi::Yuy2ToRgb565TopDown, Input::Yuy2, Output::Rgb565, false,
         Kernel::Yuy2ToRgb565},
        {"I420ToRgb24BottomUp", zodazi::I420ToRgb24BottomUp, Input::I420, Output::Rgb24, true, Kernel::I420ToRgb24},
        {"I420ToRgb24TopDown", zodazi::I420ToRgb24TopDown, Input::I420, Output::Rgb24, false, Kernel::I420ToRgb24},
        {"I420ToRgb555BottomUp", zodazi::I420ToRgb555BottomUp, Input::I420, Output::Rgb555, true,
         Kernel::I420ToRgb555},
        {"I420ToRgb555TopDown", zodazi::I420ToRgb555TopDown, Input::I420, Output::Rgb555, false,
         Kernel::I420ToRgb555},
    };
    std::vector<Converter> chosen;
    for (const Converter& converter : all) {
        if (converter.input == input) chosen.push_back(converter);
    }
    return chosen;
}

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
