// The level chosen at load from what the processor reports and what the
// operating system saves: a level is chosen only with every instruction
// subset its rows use and the register state they need saved on a thread
// switch. Bit positions as the processor manuals give them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kernels/cpu_features.h"

namespace kernel_test {
namespace {

using zodazi::CpuIdentity;
using zodazi::CpuLevel;

constexpr std::uint32_t Bit(int n) { return std::uint32_t(1) << n; }

// Leaf 1 EDX, leaf 1 ECX.
constexpr std::uint32_t Sse2 = Bit(26);
constexpr std::uint32_t OsXsave = Bit(27), Avx = Bit(28);
// Leaf 7 EBX, leaf 7 ECX.
constexpr std::uint32_t Avx2 = Bit(5), Avx512F = Bit(16), Avx512Bw = Bit(30), Avx512Vl = Bit(31);
constexpr std::uint32_t Avx512Vbmi = Bit(1);
// XCR0: x87, SSE, AVX; opmask, ZMM0-15 upper halves, ZMM16-31.
constexpr std::uint32_t X87 = Bit(0), SseState = Bit(1), AvxState = Bit(2);
constexpr std::uint32_t OpmaskState = Bit(5), ZmmHighState = Bit(6), Zmm16State = Bit(7);

constexpr std::uint32_t YmmSaved = X87 | SseState | AvxState;
constexpr std::uint32_t ZmmSaved = YmmSaved | OpmaskState | ZmmHighState | Zmm16State;
constexpr std::uint32_t Avx512Ebx = Avx2 | Avx512F | Avx512Bw | Avx512Vl;

TEST(CpuLevel, ChosenOnlyWithTheSubsetsAndTheSavedState) {
    struct Case {
        const char* what;
        CpuIdentity cpu;  // leaf1Ecx, leaf1Edx, leaf7Ebx, leaf7Ecx, savedState
        CpuLevel level;
    };
    const Case cases[] = {
        {"nothing", {0, 0, 0, 0, 0}, CpuLevel::Scalar},
        {"AVX-512 reported but no SSE2", {OsXsave | Avx, 0, Avx512Ebx, Avx512Vbmi, ZmmSaved}, CpuLevel::Scalar},
        {"SSE2 alone", {0, Sse2, 0, 0, 0}, CpuLevel::Sse2},
        {"AVX2 without OSXSAVE", {Avx, Sse2, Avx2, 0, YmmSaved}, CpuLevel::Sse2},
        {"AVX2 without AVX", {OsXsave, Sse2, Avx2, 0, YmmSaved}, CpuLevel::Sse2},
        {"AVX2, YMM state not saved", {OsXsave | Avx, Sse2, Avx2, 0, X87 | SseState}, CpuLevel::Sse2},
        {"AVX without AVX2", {OsXsave | Avx, Sse2, 0, 0, YmmSaved}, CpuLevel::Sse2},
        {"AVX2", {OsXsave | Avx, Sse2, Avx2, 0, YmmSaved}, CpuLevel::Avx2},
        {"AVX-512 without VBMI", {OsXsave | Avx, Sse2, Avx512Ebx, 0, ZmmSaved}, CpuLevel::Avx2},
        {"AVX-512 without BW", {OsXsave | Avx, Sse2, Avx512Ebx & ~Avx512Bw, Avx512Vbmi, ZmmSaved}, CpuLevel::Avx2},
        {"AVX-512 without VL", {OsXsave | Avx, Sse2, Avx512Ebx & ~Avx512Vl, Avx512Vbmi, ZmmSaved}, CpuLevel::Avx2},
        {"AVX-512, only YMM state saved", {OsXsave | Avx, Sse2, Avx512Ebx, Avx512Vbmi, YmmSaved}, CpuLevel::Avx2},
        {"AVX-512, opmask state not saved",
         {OsXsave | Avx, Sse2, Avx512Ebx, Avx512Vbmi, ZmmSaved & ~OpmaskState},
         CpuLevel::Avx2},
        {"AVX-512, ZMM16-31 not saved",
         {OsXsave | Avx, Sse2, Avx512Ebx, Avx512Vbmi, ZmmSaved & ~Zmm16State},
         CpuLevel::Avx2},
        {"AVX-512 F, BW, VL, VBMI, ZMM state saved", {OsXsave | Avx, Sse2, Avx512Ebx, Avx512Vbmi, ZmmSaved},
         CpuLevel::Avx512},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zodazi::CpuLevelName(zodazi::CpuLevelOf(c.cpu)), std::string(zodazi::CpuLevelName(c.level)))
            << c.what;
    }
}

}  // namespace
}  // namespace kernel_test
