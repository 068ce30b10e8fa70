// The kernel checker, free of any test framework, so that the native test
// (check_kernels.cpp) and the Windows program (wine/kernel_check.cpp) run
// the same checks on the rows as each toolchain built them: every
// row-kernel converter at one level against the scalar level, and the
// scalar level's frame walk against the reference's own, byte for byte, on
// seeded random frames mixed with extreme values, for every even
// width through two of the widest SIMD steps and widths where long bodies,
// streaming and odd tails meet, in buffers that fault or tell on any access
// outside the frame. ZODAZI_CHECK_SEED=<n> replays another seed.
#pragma once

#include <string>
#include <vector>

#include "tests/kernel_catalogue.h"

namespace kernel_test {

// One converter at one level: the unit a main reports.
struct LevelCase {
    Converter converter;
    CpuLevel level;
};

// Every converter of `input` at every level, scalar first.
std::vector<LevelCase> LevelCasesOf(Input input);

// The same for every input layout of the table.
std::vector<LevelCase> EveryLevelCase();

// Each answers empty when the converter at `level` gave the scalar level's
// bytes and touched nothing outside its buffers, or else what went wrong
// first: the case, its seed and placement, the first differing pixel. The
// scalar level's case also holds its frame walk to the reference's.
std::string CheckInBounds(const LevelCase& c);
// Inputs whose walk reads no more than the source size says (not
// readsWholeFrame): a source size short of the frame, zero or past it, the
// buffer ending where the amount does.
std::string CheckSourceAmounts(const LevelCase& c);

// Every converter, at every level, of the inputs CheckSourceAmounts serves.
std::vector<LevelCase> SourceAmountCases();
// The YUY2 copy at `level`: every amount it is given, copied exactly,
// nothing read or written past it.
std::string CheckCopy(CpuLevel level);

}  // namespace kernel_test
