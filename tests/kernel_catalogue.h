// What the kernel tests walk: the ten converters of the catalogue that run
// row kernels, and the variant levels to check each one at.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "converters/converter_catalogue.h"
#include "kernels/kernel_table.h"
#include "tests/yuv_reference.h"

namespace kernel_test {

using reference::Output;
using zodazi::CpuLevel;

using Kernel = zodazi::RowKernel;
using Input = zodazi::InputLayout;

struct Converter {
    const char* name;
    zodazi::FrameConverter convert;
    Input input;
    Output output;
    bool bottomUp;
    Kernel kernel;
};

inline Output ReferenceOutput(zodazi::OutputLayout output) {
    switch (output) {
        case zodazi::OutputLayout::Rgb24: return Output::Rgb24;
        case zodazi::OutputLayout::Rgb555: return Output::Rgb555;
        default: return Output::Rgb565;
    }
}

// Those of one input, bottom-up and top-down of each kernel in turn.
inline std::vector<Converter> ConvertersOf(Input input) {
    std::vector<Converter> chosen;
    for (const zodazi::ConverterEntry& entry : zodazi::ConverterCatalogue) {
        if (entry.input != input || entry.kernel == Kernel::None) continue;
        chosen.push_back(
            {entry.name, entry.convert, entry.input, ReferenceOutput(entry.output), entry.bottomUp, entry.kernel});
    }
    return chosen;
}

inline const char* LevelName(CpuLevel level) { return zodazi::CpuLevelName(level); }

constexpr CpuLevel AllLevels[] = {CpuLevel::Scalar, CpuLevel::Sse2, CpuLevel::Avx2, CpuLevel::Avx512};

inline bool SameVariant(const zodazi::KernelTable& a, const zodazi::KernelTable& b, Kernel kernel) {
    switch (kernel) {
        case Kernel::Yuy2ToRgb24: return a.yuy2ToRgb24 == b.yuy2ToRgb24;
        case Kernel::Yuy2ToRgb555: return a.yuy2ToRgb555 == b.yuy2ToRgb555;
        case Kernel::Yuy2ToRgb565: return a.yuy2ToRgb565 == b.yuy2ToRgb565;
        case Kernel::I420ToRgb24: return a.i420ToRgb24 == b.i420ToRgb24;
        case Kernel::I420ToRgb555: return a.i420ToRgb555 == b.i420ToRgb555;
        // The copy converter walks the level's copy rather than a row.
        case Kernel::None: return a.yuy2Copy == b.yuy2Copy;
    }
    return true;
}

// Whether `level` is worth checking for `kernel`: scalar always; a higher
// level when the processor runs it and its variant differs from the level
// below.
inline bool LevelToCheck(Kernel kernel, CpuLevel level) {
    if (level == CpuLevel::Scalar) return true;
    if (level > zodazi::DetectCpuLevel()) return false;
    const CpuLevel below = static_cast<CpuLevel>(static_cast<int>(level) - 1);
    return !SameVariant(zodazi::SelectKernels(level), zodazi::SelectKernels(below), kernel);
}

// Why `level` is not checked for `kernel` on this processor, or empty when
// it is: the mains say so, so that a level never passes unseen.
inline std::string NotCheckedBecause(Kernel kernel, CpuLevel level) {
    if (LevelToCheck(kernel, level)) return std::string();
    if (level > zodazi::DetectCpuLevel()) return std::string("this processor does not run ") + LevelName(level);
    return std::string("its rows are the level below's");
}

// Scalar first, then each higher level worth checking.
inline std::vector<CpuLevel> LevelsToCheck(Kernel kernel) {
    std::vector<CpuLevel> levels;
    for (const CpuLevel level : AllLevels) {
        if (LevelToCheck(kernel, level)) levels.push_back(level);
    }
    return levels;
}

// One level as a test parameter, printed by its name.
struct LevelParam {
    CpuLevel level;
};

inline void PrintTo(LevelParam param, std::ostream* out) { *out << LevelName(param.level); }

inline std::vector<LevelParam> LevelParams() {
    std::vector<LevelParam> params;
    for (const CpuLevel level : AllLevels) params.push_back({level});
    return params;
}

// The converter run with one level's rows.
inline std::int32_t ConvertAt(const Converter& converter, CpuLevel level, const std::uint8_t* source,
                              std::uint8_t* destination, std::int32_t sourceSize, int width, int height) {
    return converter.convert(zodazi::SelectKernels(level), source, destination, sourceSize, width, height);
}

}  // namespace kernel_test
