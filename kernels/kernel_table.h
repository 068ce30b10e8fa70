// The row kernels of each instruction-set level: constant tables, nothing
// chosen for the process. Whoever converts names the level; the driver takes
// the level detected once at load.
//
// A kernel is named by the layouts it converts between, and reached by them
// alone: a conversion whose pair has no kernel, or a kernel handed where
// another pair's is wanted, does not build. Functions here have internal
// linkage, as in every header the instruction-set files include.
#pragma once

#include <cstddef>
#include <utility>

#include "kernels/cpu_features.h"
#include "kernels/layouts.h"
#include "kernels/row_functions.h"

namespace zodazi {

struct RowKernelKey {
    InputLayout input;
    OutputLayout output;
};

// Every row kernel each level has.
inline constexpr RowKernelKey RowKernels[] = {
    {InputLayout::Yuy2, OutputLayout::Rgb24}, {InputLayout::Yuy2, OutputLayout::Rgb555},
    {InputLayout::Yuy2, OutputLayout::Rgb565}, {InputLayout::Yuy2, OutputLayout::Yuy2},
    {InputLayout::I420, OutputLayout::Rgb24}, {InputLayout::I420, OutputLayout::Rgb555},
};

constexpr std::size_t RowKernelCount = sizeof(RowKernels) / sizeof(RowKernels[0]);

// The place of the kernel from `input` into `output`, or RowKernelCount.
constexpr std::size_t RowKernelIndex(InputLayout input, OutputLayout output) {
    for (std::size_t i = 0; i < RowKernelCount; ++i)
        if (RowKernels[i].input == input && RowKernels[i].output == output) return i;
    return RowKernelCount;
}

constexpr bool EachRowKernelOnce() {
    for (std::size_t i = 0; i < RowKernelCount; ++i)
        if (RowKernelIndex(RowKernels[i].input, RowKernels[i].output) != i) return false;
    return true;
}
static_assert(EachRowKernelOnce(), "a pair of layouts is listed twice in RowKernels");

// One level's kernel from `Input` into `Output`, its type naming the pair.
template <InputLayout Input, OutputLayout Output>
struct RowKernel {
    RowFn<Input, Output> run;
};

template <std::size_t Index>
struct KernelSlot {
    RowKernel<RowKernels[Index].input, RowKernels[Index].output> kernel;
};

template <typename Indices>
struct KernelSlots;
template <std::size_t... Index>
struct KernelSlots<std::index_sequence<Index...>> : KernelSlot<Index>... {};

// A level's kernel of every pair in RowKernels, each in the slot of its
// pair. Built by LevelTable and read by KernelOf only.
struct KernelTable : KernelSlots<std::make_index_sequence<RowKernelCount>> {};

namespace {

// The kernel of a pair from a table.
template <InputLayout Input, OutputLayout Output>
constexpr RowKernel<Input, Output> KernelOf(const KernelTable& table) {
    constexpr std::size_t index = RowKernelIndex(Input, Output);
    static_assert(index < RowKernelCount, "no row kernel converts this input into this output (see RowKernels)");
    if constexpr (index < RowKernelCount) {
        return static_cast<const KernelSlot<index>&>(table).kernel;
    } else {
        return {};
    }
}

template <typename Rows, std::size_t... Index>
constexpr KernelTable LevelTableOf(std::index_sequence<Index...>) {
    return {{KernelSlot<Index>{{Rows::template Row<RowKernels[Index].input, RowKernels[Index].output>()}}...}};
}

// A level's table from its rows: Rows::Row<Input, Output>() answers its
// kernel of each pair.
template <typename Rows>
constexpr KernelTable LevelTable() {
    return LevelTableOf<Rows>(std::make_index_sequence<RowKernelCount>());
}

}  // namespace

// The best variants at or below `level`, which must be one the processor
// runs (at most DetectedCpuLevel()): nothing here checks it.
const KernelTable& SelectKernels(CpuLevel level);

// The highest level this processor runs, detected when the library loads.
CpuLevel DetectedCpuLevel();

}  // namespace zodazi
