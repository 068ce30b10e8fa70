#include "kernels/streamed_stores.h"

#include "kernels/kernel_table.h"

namespace zodazi {

// Only the AVX2 and AVX-512 rows and copies stream, and a processor that
// runs SSE2 has the store fence; this file is built for every processor,
// so the instruction is named rather than taken from a header for SSE.
void OrderStreamedStores() {
    if (DetectedCpuLevel() != CpuLevel::Scalar) __asm__ volatile("sfence" : : : "memory");
}

}  // namespace zodazi
