#include "kernels/cpu_features.h"

#include <cpuid.h>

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
constexpr std::uint32_t Avx512Ebx = bit_AVX512F | bit_AVX512BW | bit_AVX512VL;
constexpr std::uint32_t Avx512Ecx = bit_AVX512VBMI;

}  // namespace

CpuLevel CpuLevelOf(const CpuIdentity& cpu) {
    if (!(cpu.leaf1Edx & bit_SSE2)) return CpuLevel::Scalar;
    const bool avx = (cpu.leaf1Ecx & bit_OSXSAVE) && (cpu.leaf1Ecx & bit_AVX);
    if (!avx || (cpu.savedState & YmmState) != YmmState || !(cpu.leaf7Ebx & bit_AVX2)) return CpuLevel::Sse2;
    const bool avx512 = (cpu.leaf7Ebx & Avx512Ebx) == Avx512Ebx && (cpu.leaf7Ecx & Avx512Ecx) == Avx512Ecx;
    if (!avx512 || (cpu.savedState & ZmmState) != ZmmState) return CpuLevel::Avx2;
    return CpuLevel::Avx512;
}

CpuLevel DetectCpuLevel() {
    unsigned int eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return CpuLevel::Scalar;
    CpuIdentity cpu{};
    cpu.leaf1Ecx = ecx;
    cpu.leaf1Edx = edx;
    // XGETBV faults where the operating system has not enabled it.
    if (ecx & bit_OSXSAVE) cpu.savedState = SavedState();
    if (__get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, eax, ebx, ecx, edx);
        cpu.leaf7Ebx = ebx;
        cpu.leaf7Ecx = ecx;
    }
    return CpuLevelOf(cpu);
}

namespace {

// A level's name by an exhaustive switch, null past the last level.
constexpr const char* NameOf(CpuLevel level) {
    switch (level) {
        case CpuLevel::Scalar: return "scalar";
        case CpuLevel::Sse2: return "sse2";
        case CpuLevel::Avx2: return "avx2";
        case CpuLevel::Avx512: return "avx512";
    }
    return nullptr;
}

constexpr bool EveryLevelListed() {
    for (int i = 0; i < CpuLevelCount; ++i)
        if (static_cast<int>(CpuLevels[i]) != i || !NameOf(CpuLevels[i])) return false;
    return !NameOf(static_cast<CpuLevel>(CpuLevelCount));
}
static_assert(EveryLevelListed(), "CpuLevels lists every level in order");

}  // namespace

const char* CpuLevelName(CpuLevel level) {
    const char* name = NameOf(level);
    return name ? name : "?";
}

}  // namespace zodazi
