// The two bytes of RGB555 and RGB565 words from clamped channel bytes, one
// formula for every vector width the rows use (__m128i, __m256i, __m512i),
// written with the compiler's vector arithmetic so that each width's
// instructions follow from the type. Internal linkage: this header is built
// into each instruction set's files.
#pragma once

#include <immintrin.h>

#include <cstdint>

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

// Byte by byte, lane by lane: the 16-bit shifts carry bits across the byte
// boundary, and the masks, one byte repeated, drop them. RGB555 low byte:
// green bits 3-5 over blue >> 3; high byte: red >> 3 over green bits 6-7.
template <typename Vector>
inline WordBytes<sizeof(Vector)> Rgb555Bytes(Vector blue, Vector green, Vector red) {
    typedef std::uint16_t Words __attribute__((vector_size(sizeof(Vector))));
    const Words b = (Words)blue, g = (Words)green, r = (Words)red;
    return {(Vector)(((g << 2) & 0xE0E0) | ((b >> 3) & 0x1F1F)), (Vector)(((r >> 1) & 0x7C7C) | ((g >> 6) & 0x0303))};
}

// RGB565 low byte: green bits 2-4 over blue >> 3; high byte: the top five
// bits of red over green bits 5-7.
template <typename Vector>
inline WordBytes<sizeof(Vector)> Rgb565Bytes(Vector blue, Vector green, Vector red) {
    typedef std::uint16_t Words __attribute__((vector_size(sizeof(Vector))));
    const Words b = (Words)blue, g = (Words)green, r = (Words)red;
    return {(Vector)(((g << 3) & 0xE0E0) | ((b >> 3) & 0x1F1F)), (Vector)((r & 0xF8F8) | ((g >> 5) & 0x0707))};
}

}  // namespace
}  // namespace simd
}  // namespace zodazi
