#include "kernels/cpu_features.h"

#include <cpuid.h>

#include <cstdint>

namespace zodazi {

namespace {

// The operating system must save the YMM registers on a thread switch, or
// AVX2 code corrupts them: XCR0 bits 1 (SSE) and 2 (AVX) must both be set.
bool OsSavesYmm() {
    std::uint32_t eax, edx;
    __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
    return (eax & 0x6) == 0x6;
}

}  // namespace

CpuLevel DetectCpuLevel() {
    unsigned int eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return CpuLevel::Scalar;
    if (!(edx & bit_SSE2)) return CpuLevel::Scalar;
    const bool osxsave = (ecx & bit_OSXSAVE) != 0, avx = (ecx & bit_AVX) != 0;
    if (!osxsave || !avx || !OsSavesYmm()) return CpuLevel::Sse2;
    if (__get_cpuid_max(0, nullptr) < 7) return CpuLevel::Sse2;
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    return (ebx & bit_AVX2) ? CpuLevel::Avx2 : CpuLevel::Sse2;
}

const char* CpuLevelName(CpuLevel level) {
    switch (level) {
        case CpuLevel::Scalar: return "scalar";
        case CpuLevel::Sse2: return "sse2";
        case CpuLevel::Avx2: return "avx2";
    }
    return "?";
}

}  // namespace zodazi
