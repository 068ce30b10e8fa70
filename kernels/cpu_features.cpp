#include "kernels/cpu_features.h"

#include <cpuid.h>

#include <cstdint>

namespace zodazi {

namespace {

// XCR0: the register state the operating system saves on a thread switch.
// Code using registers it does not save has them corrupted by other threads.
std::uint32_t SavedState() {
    std::uint32_t eax, edx;
    __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
    return eax;
}

// SSE (bit 1) and AVX (bit 2) for the YMM registers; for AVX-512 besides
// them the opmask registers (5), the upper halves of ZMM0-15 (6) and
// ZMM16-31 (7).
constexpr std::uint32_t YmmState = 0x06;
constexpr std::uint32_t ZmmState = 0xE6;

// The AVX-512 subsets the rows use: byte and word arithmetic, its 128- and
// 256-bit forms, and the two-source byte permutes.
constexpr unsigned Avx512Ebx = bit_AVX512F | bit_AVX512BW | bit_AVX512VL;
constexpr unsigned Avx512Ecx = bit_AVX512VBMI;

}  // namespace

CpuLevel DetectCpuLevel() {
    unsigned int eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return CpuLevel::Scalar;
    if (!(edx & bit_SSE2)) return CpuLevel::Scalar;
    const bool osxsave = (ecx & bit_OSXSAVE) != 0, avx = (ecx & bit_AVX) != 0;
    if (!osxsave || !avx) return CpuLevel::Sse2;
    const std::uint32_t saved = SavedState();
    if ((saved & YmmState) != YmmState) return CpuLevel::Sse2;
    if (__get_cpuid_max(0, nullptr) < 7) return CpuLevel::Sse2;
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    if (!(ebx & bit_AVX2)) return CpuLevel::Sse2;
    const bool avx512 = (ebx & Avx512Ebx) == Avx512Ebx && (ecx & Avx512Ecx) == Avx512Ecx;
    if (!avx512 || (saved & ZmmState) != ZmmState) return CpuLevel::Avx2;
    return CpuLevel::Avx512;
}

const char* CpuLevelName(CpuLevel level) {
    switch (level) {
        case CpuLevel::Scalar: return "scalar";
        case CpuLevel::Sse2: return "sse2";
        case CpuLevel::Avx2: return "avx2";
        case CpuLevel::Avx512: return "avx512";
    }
    return "?";
}

}  // namespace zodazi
