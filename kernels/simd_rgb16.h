// The two bytes of RGB555 and RGB565 words from clamped channel bytes, one
// formula for every vector width the rows use (__m128i, __m256i, __m512i),
// written with the compiler's vector arithmetic so that each width's
// instructions follow from the type. Internal linkage: this header is built
// into each instruction set's files.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/layouts.h"

namespace zodazi {
namespace simd {
namespace {

// The vector of a width in bytes. The widths name the types, since the
// intrinsic types lose their aliasing attribute as template arguments.
template <int Bytes>
struct VectorOf;
template <>
struct VectorOf<16> {
    typedef __m128i Type;
};
template <>
struct VectorOf<32> {
    typedef __m256i Type;
};
template <>
struct VectorOf<64> {
    typedef __m512i Type;
};

template <int Bytes>
struct WordBytes {
    typename VectorOf<Bytes>::Type low;
    typename VectorOf<Bytes>::Type high;
};

// A 16-bit mask in both halves of a 32-bit word, where an instruction can
// read it as a broadcast memory operand.
template <std::uint16_t Mask>
struct MaskWords {
    static constexpr std::uint32_t bits = Mask * 0x10001u;
};

// 32-bit code has eight vector registers, and the compiler held each of a
// step's masks in one outside the loop, then spilled it and reloaded all
// 64 bytes at every use. There the 512-bit steps read them where they use
// them, four bytes broadcast inside the instruction: I420 -> RGB555 at
// 1080p ran 1.07-1.12 times as fast.
#if defined(__AVX512F__) && defined(__i386__)
constexpr bool BroadcastMasks = true;
#else
constexpr bool BroadcastMasks = false;
#endif

// The bits of `a` where `Mask` (one 16-bit value in every lane) is set and
// of `b` where it is clear. Where each operand's stray bits fall only where
// the other one is taken, this replaces two masks; with AVX-512 it is one
// instruction, which the compiler does not find for two masks by itself.
template <std::uint16_t Mask, typename Vector>
inline Vector Select(Vector a, Vector b) {
    typedef std::uint16_t Words __attribute__((vector_size(sizeof(Vector))));
#ifdef __AVX512F__
    if constexpr (sizeof(Vector) == 64) {
        if constexpr (BroadcastMasks) {
            __asm__("vpternlogd $0xE4, %2%{1to16%}, %1, %0" : "+v"(a) : "v"(b), "m"(MaskWords<Mask>::bits));
            return a;
        }
        return _mm512_ternarylogic_epi32(_mm512_set1_epi16(static_cast<short>(Mask)), a, b, 0xCA);
    }
#endif
    const Words selected = ((Words)a & Mask) | ((Words)b & static_cast<std::uint16_t>(~Mask));
    return (Vector)selected;
}

// `a` with the bits of `b` where `Mask` is set: (a | (b & Mask)).
template <std::uint16_t Mask, typename Vector>
inline Vector OrMasked(Vector a, Vector b) {
    typedef std::uint16_t Words __attribute__((vector_size(sizeof(Vector))));
#ifdef __AVX512F__
    if constexpr (sizeof(Vector) == 64 && BroadcastMasks) {
        __asm__("vpternlogd $0xF8, %2%{1to16%}, %1, %0" : "+v"(a) : "v"(b), "m"(MaskWords<Mask>::bits));
        return a;
    }
#endif
    return (Vector)((Words)a | ((Words)b & Mask));
}

// The bits of `a` where `Mask` is set.
template <std::uint16_t Mask, typename Vector>
inline Vector Masked(Vector a) {
    typedef std::uint16_t Words __attribute__((vector_size(sizeof(Vector))));
#ifdef __AVX512F__
    if constexpr (sizeof(Vector) == 64 && BroadcastMasks) {
        __asm__("vpandd %1%{1to16%}, %0, %0" : "+v"(a) : "m"(MaskWords<Mask>::bits));
        return a;
    }
#endif
    return (Vector)((Words)a & Mask);
}

// Byte by byte, lane by lane: the 16-bit shifts carry bits across the byte
// boundary, and the masks, one byte repeated, drop them. RGB555 low byte:
// green bits 3-5 over blue >> 3 (the bits a shift carries in land where
// the other is taken); high byte: red >> 3 over green bits 6-7, each masked,
// since green's carried bit 7 must stay clear.
template <typename Vector>
inline WordBytes<sizeof(Vector)> Rgb555Bytes(Vector blue, Vector green, Vector red) {
    typedef std::uint16_t Words __attribute__((vector_size(sizeof(Vector))));
    const Words b = (Words)blue, g = (Words)green, r = (Words)red;
    return {Select<0xE0E0>((Vector)(g << 2), (Vector)(b >> 3)),
            OrMasked<0x7C7C>(Masked<0x0303>((Vector)(g >> 6)), (Vector)(r >> 1))};
}

// RGB565 low byte: green bits 2-4 over blue >> 3; high byte: the top five
// bits of red over green bits 5-7.
template <typename Vector>
inline WordBytes<sizeof(Vector)> Rgb565Bytes(Vector blue, Vector green, Vector red) {
    typedef std::uint16_t Words __attribute__((vector_size(sizeof(Vector))));
    const Words b = (Words)blue, g = (Words)green;
    return {Select<0xE0E0>((Vector)(g << 3), (Vector)(b >> 3)), Select<0xF8F8>(red, (Vector)(g >> 5))};
}

// The word bytes of a packed 16-bit output; a step that asks them of
// another output does not build.
template <OutputLayout Output, typename Vector>
inline WordBytes<sizeof(Vector)> Rgb16Bytes(Vector blue, Vector green, Vector red) {
    static_assert(PackedWords(Output), "only RGB555 and RGB565 are packed into 16-bit words");
    if constexpr (Output == OutputLayout::Rgb555) {
        return Rgb555Bytes(blue, green, red);
    } else {
        return Rgb565Bytes(blue, green, red);
    }
}

}  // namespace
}  // namespace simd
}  // namespace zodazi
