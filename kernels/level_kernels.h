// Each level's row table, defined in that level's file: SelectKernels
// chooses among them, and each SIMD level hands rows narrower than its step
// to the table of the level below.
#pragma once

#include "kernels/kernel_table.h"

namespace zodazi {

namespace scalar {
extern const KernelTable Kernels;
}
namespace sse2 {
extern const KernelTable Kernels;
}
namespace avx2 {
extern const KernelTable Kernels;
}
namespace avx512 {
extern const KernelTable Kernels;
}

}  // namespace zodazi
