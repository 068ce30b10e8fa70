// What the kernel tests walk: the converters of the conversion table that
// run row kernels, and the variant levels to check each one at.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "converters/conversion_table.h"
#include "converters/table_converters.h"
#include "kernels/kernel_table.h"
#include "tests/yuv_reference.h"

namespace kernel_test {

using reference::Output;
using zodazi::CpuLevel;

using Input = zodazi::InputLayout;

// A row kernel as the tests walk it: found at run time by its pair of
// layouts, in any level's table, as a function pointer of no type (the
// pairs' types repeat: a YUY2 row and the copy take the same arguments).
typedef void (*AnyRow)();

template <std::size_t... Index>
AnyRow RowAt(const zodazi::KernelTable& table, std::size_t at, std::index_sequence<Index...>) {
    AnyRow row = nullptr;
    ((row = at == Index ? reinterpret_cast<AnyRow>(static_cast<const zodazi::KernelSlot<Index>&>(table).kernel.run)
                        : row),
     ...);
    return row;
}

struct Kernel {
    zodazi::RowKernelKey key;
    bool operator==(const Kernel& other) const {
        return key.input == other.key.input && key.output == other.key.output;
    }
    // Its variant in one level's table.
    AnyRow In(const zodazi::KernelTable& table) const {
        return RowAt(table, zodazi::RowKernelIndex(key.input, key.output),
                     std::make_index_sequence<zodazi::RowKernelCount>());
    }
    // Its variant at `level`, of the type its pair's rows have.
    template <typename RowFn>
    RowFn At(CpuLevel level) const {
        return reinterpret_cast<RowFn>(In(zodazi::SelectKernels(level)));
    }
    std::string Name() const {
        return std::string(zodazi::NameOf(key.input)) + " -> " + zodazi::NameOf(key.output);
    }
};

// What `of` answers for each input layout of the table, one after another.
template <typename Of>
auto OfEveryInput(Of of) {
    decltype(of(Input{})) all;
    for (const zodazi::InputFormat& input : zodazi::InputFormats) {
        const auto one = of(input.layout);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

// Names the pair, not the key's bytes, in parameterised tests.
inline void PrintTo(const Kernel& kernel, std::ostream* out) { *out << kernel.Name(); }

// Every row kernel of an input that converts pixels, in the table's order.
inline std::vector<Kernel> PixelKernelsOf(Input input) {
    std::vector<Kernel> kernels;
    for (const zodazi::RowKernelKey& key : zodazi::RowKernels)
        if (key.input == input && !zodazi::Copies(key.input, key.output)) kernels.push_back({key});
    return kernels;
}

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
inline const Kernel CopyKernel{{Input::Yuy2, zodazi::OutputLayout::Yuy2}};

// Those of one input that convert, in the table's order, each once: the row
// the adapter quirk chooses is the converter of the row its output names.
inline std::vector<Converter> ConvertersOf(Input input) {
    std::vector<Converter> chosen;
    for (const zodazi::Conversion& row : zodazi::Conversions) {
        if (row.input != input || zodazi::Copies(row.input, row.output)) continue;
        const Kernel kernel{{row.input, row.output}};
        bool seen = false;
        for (const Converter& converter : chosen)
            seen = seen || (converter.kernel == kernel && converter.bottomUp == row.BottomUp());
        if (!seen)
            chosen.push_back({row.name, zodazi::ConverterOf(row), row.input, row.output, row.BottomUp(), kernel});
    }
    return chosen;
}

inline const char* LevelName(CpuLevel level) { return zodazi::CpuLevelName(level); }

using zodazi::CpuLevels;

inline bool SameVariant(const zodazi::KernelTable& a, const zodazi::KernelTable& b, const Kernel& kernel) {
    return kernel.In(a) == kernel.In(b);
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
    for (const CpuLevel level : CpuLevels) {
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
    for (const CpuLevel level : CpuLevels) params.push_back({level});
    return params;
}

// The converter run with one level's rows.
inline std::int32_t ConvertAt(const Converter& converter, CpuLevel level, const std::uint8_t* source,
                              std::uint8_t* destination, std::int32_t sourceSize, int width, int height) {
    return converter.convert(zodazi::SelectKernels(level), source, destination, sourceSize, width, height);
}

}  // namespace kernel_test
