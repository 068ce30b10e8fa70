// What the kernel tests walk: the converters of the conversion table that
// run row kernels, and the variant levels to check each one at.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "converters/conversion_table.h"
#include "converters/table_converters.h"
#include "kernels/kernel_table.h"
#include "tests/yuv_reference.h"

namespace kernel_test {

using reference::Output;
using zodazi::CpuLevel;

using Input = zodazi::InputLayout;

// A row kernel: its entry in the kernel table, of either kind.
struct Kernel {
    Kernel(zodazi::Yuy2RowFn zodazi::KernelTable::*row) : yuy2(row) {}
    Kernel(zodazi::I420RowPairFn zodazi::KernelTable::*rows) : i420(rows) {}
    bool operator==(const Kernel& other) const { return yuy2 == other.yuy2 && i420 == other.i420; }

    zodazi::Yuy2RowFn zodazi::KernelTable::*yuy2 = nullptr;
    zodazi::I420RowPairFn zodazi::KernelTable::*i420 = nullptr;
};

struct Converter {
    const char* name;
    zodazi::FrameConverter convert;
    Input input;
    Output output;
    bool bottomUp;
    Kernel kernel;
};

// The copy's kernel, checked on its own: it copies bytes, not a row of
// pixels.
inline const Kernel CopyKernel(&zodazi::KernelTable::yuy2Copy);

// Those of one input that convert, in the table's order, each once: the row
// the adapter quirk chooses is the converter of the row its output names.
inline std::vector<Converter> ConvertersOf(Input input) {
    std::vector<Converter> chosen;
    for (const zodazi::Conversion& row : zodazi::Conversions) {
        if (row.input != input || row.output == zodazi::OutputLayout::Yuy2) continue;
        const Kernel kernel = row.yuy2Row ? Kernel(row.yuy2Row) : Kernel(row.i420Rows);
        bool seen = false;
        for (const Converter& converter : chosen)
            seen = seen || (converter.kernel == kernel && converter.bottomUp == row.BottomUp());
        if (!seen)
            chosen.push_back({row.name, zodazi::ConverterOf(row), row.input, row.output, row.BottomUp(), kernel});
    }
    return chosen;
}

inline const char* LevelName(CpuLevel level) { return zodazi::CpuLevelName(level); }

constexpr CpuLevel AllLevels[] = {CpuLevel::Scalar, CpuLevel::Sse2, CpuLevel::Avx2, CpuLevel::Avx512};

inline bool SameVariant(const zodazi::KernelTable& a, const zodazi::KernelTable& b, const Kernel& kernel) {
    return kernel.yuy2 ? a.*kernel.yuy2 == b.*kernel.yuy2 : a.*kernel.i420 == b.*kernel.i420;
}

// Whether `level` is worth checking for `kernel`: scalar always; a higher
// level when the processor runs it and its variant differs from the level
// below.
inline bool LevelToCheck(const Kernel& kernel, CpuLevel level) {
    if (level == CpuLevel::Scalar) return true;
    if (level > zodazi::DetectCpuLevel()) return false;
    const CpuLevel below = static_cast<CpuLevel>(static_cast<int>(level) - 1);
    return !SameVariant(zodazi::SelectKernels(level), zodazi::SelectKernels(below), kernel);
}

// Why `level` is not checked for `kernel` on this processor, or empty when
// it is: the mains say so, so that a level never passes unseen.
inline std::string NotCheckedBecause(const Kernel& kernel, CpuLevel level) {
    if (LevelToCheck(kernel, level)) return std::string();
    if (level > zodazi::DetectCpuLevel()) return std::string("this processor does not run ") + LevelName(level);
    return std::string("its rows are the level below's");
}

// Scalar first, then each higher level worth checking.
inline std::vector<CpuLevel> LevelsToCheck(const Kernel& kernel) {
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
