// What the processor and operating system let the rows use.
#pragma once

#include <cstdint>

namespace zodazi {

// The instruction-set levels the rows have variants for, in order.
// Avx512 stands for AVX-512 F, BW, VL and VBMI together.
enum class CpuLevel { Scalar = 0, Sse2 = 1, Avx2 = 2, Avx512 = 3 };

// Every level, lowest first: what tests, the fuzzer and the benchmark walk.
inline constexpr CpuLevel CpuLevels[] = {CpuLevel::Scalar, CpuLevel::Sse2, CpuLevel::Avx2, CpuLevel::Avx512};
constexpr int CpuLevelCount = sizeof(CpuLevels) / sizeof(CpuLevels[0]);

// What the level is decided from: CPUID leaf 1's ECX and EDX, leaf 7's EBX
// and ECX (zero where the processor has no leaf 7), and XCR0, the register
// state the operating system saves (zero where it does not say).
struct CpuIdentity {
    std::uint32_t leaf1Ecx, leaf1Edx, leaf7Ebx, leaf7Ecx, savedState;
};

// The highest level such a processor and operating system run.
CpuLevel CpuLevelOf(const CpuIdentity& cpu);

// The highest level this processor and operating system can run, asked of
// the processor on every call.
CpuLevel DetectCpuLevel();

// "scalar", "sse2", "avx2" or "avx512", as tests and the benchmark name the
// levels.
const char* CpuLevelName(CpuLevel level);

}  // namespace zodazi
