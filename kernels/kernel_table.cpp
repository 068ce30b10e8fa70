/*
 * Looks up a level's constant kernel table and holds the level detected at load.
 */
#include "kernels/kernel_table.h"

#include "kernels/level_kernels.h"

namespace zodazi {

namespace {

// By CpuLevel.
const KernelTable* const LevelTables[] = {&scalar::Kernels, &sse2::Kernels, &avx2::Kernels, &avx512::Kernels};
static_assert(sizeof(LevelTables) / sizeof(LevelTables[0]) == CpuLevelCount, "a table for every CpuLevel");

// Reads as zero, which is Scalar, to static initialisers that run before this one.
const CpuLevel detectedLevel = DetectCpuLevel();

}  // namespace

// Avx2 is 2, so it picks avx2::Kernels.
const KernelTable& SelectKernels(CpuLevel level) { return *LevelTables[static_cast<int>(level)]; }

CpuLevel DetectedCpuLevel() { return detectedLevel; }

}  // namespace zodazi
