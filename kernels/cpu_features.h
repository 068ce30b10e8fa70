// What the processor and operating system let the rows use.
#pragma once

namespace zodazi {

// The instruction-set levels the rows have variants for, in order.
// Avx512 stands for AVX-512 F, BW, VL and VBMI together.
enum class CpuLevel { Scalar = 0, Sse2 = 1, Avx2 = 2, Avx512 = 3 };

// The highest level this processor and operating system can run, asked of
// the processor on every call.
CpuLevel DetectCpuLevel();

// "scalar", "sse2", "avx2" or "avx512", as tests and the benchmark name the
// levels.
const char* CpuLevelName(CpuLevel level);

}  // namespace zodazi
