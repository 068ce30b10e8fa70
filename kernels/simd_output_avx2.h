// Output layouts from clamped channel bytes, for the AVX2 rows only (internal
// linkage: built with AVX2 enabled).
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/simd_rgb16.h"

namespace zodazi {
namespace avx2 {
namespace {

// Both halves of a 256-bit value filled with the same sixteen bytes.
inline __m256i RepeatHalves(char b0, char b1, char b2, char b3, char b4, char b5, char b6, char b7, char b8,
                            char b9, char b10, char b11, char b12, char b13, char b14, char b15) {
    return _mm256_setr_epi8(b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15,  //
                            b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15);
}

// Where a step's output goes, as `Stores` (simd_row_walk.h) says: through
// the caches, or past them at aligned addresses. Every step stores whole
// 32-byte blocks in address order, nothing past its pixels: streamed rows
// then fill each write-combining line in turn, which measured faster than
// 16-byte halves.
template <typename Stores>
inline void Put32(std::uint8_t* at, __m256i value) {
    if (Stores::streaming) {
        _mm256_stream_si256(reinterpret_cast<__m256i*>(at), value);
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), value);
    }
}

// How the sixteen bytes of a channel's half hold its pixels: in pixel
// order, or in pair order, the even pixels of its eight pairs, then the odd
// ones (ChannelBytes).
enum class ByteOrder { Pixels, Pairs };

// The byte that holds pixel `pixel` (0-15) of a half; -1 stays -1, a zero.
constexpr char ByteOf(ByteOrder order, int pixel) {
    if (pixel < 0 || order == ByteOrder::Pixels) return static_cast<char>(pixel);
    return static_cast<char>(pixel % 2 == 0 ? pixel / 2 : 8 + pixel / 2);
}

// `RepeatHalves` of the bytes that hold the pixels named (template
// arguments, so that the table is built at compile time).
template <ByteOrder Order, int... Pixels>
inline __m256i BytesOfPixels() {
    static_assert(sizeof...(Pixels) == 16, "one pixel per byte of a half");
    return RepeatHalves(ByteOf(Order, Pixels)...);
}

// 32 pixels as blue, green, red, 96 bytes. Each argument holds one channel
// of pixels 0-15 in its low half and 16-31 in its high half, each half in
// `Order`. Sixteen pixels make three 16-byte blocks, and in block j byte p
// holds channel (j + p) % 3. Every position p is therefore blue in exactly
// one block, and likewise for green and red: one shuffle per channel puts
// each pixel's byte at its position in the block that takes it, and two
// blends per block pick the channels.
template <typename Stores, ByteOrder Order>
inline void StoreBgr24(__m256i blue, __m256i green, __m256i red, std::uint8_t* out) {
    const __m256i blueSpread = BytesOfPixels<Order, 0, 11, 6, 1, 12, 7, 2, 13, 8, 3, 14, 9, 4, 15, 10, 5>();
    const __m256i greenSpread = BytesOfPixels<Order, 5, 0, 11, 6, 1, 12, 7, 2, 13, 8, 3, 14, 9, 4, 15, 10>();
    const __m256i redSpread = BytesOfPixels<Order, 10, 5, 0, 11, 6, 1, 12, 7, 2, 13, 8, 3, 14, 9, 4, 15>();
    // Positions p with p % 3 == 1 and 2. Block j holds channel j at
    // p % 3 == 0, channel j + 1 at 1 and j + 2 at 2 (mod 3), so the same
    // two masks pick every block's channels: one register fewer than a mask
    // per residue.
    const __m256i third1 = RepeatHalves(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0);
    const __m256i third2 = RepeatHalves(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);

    const __m256i b = _mm256_shuffle_epi8(blue, blueSpread);
    const __m256i g = _mm256_shuffle_epi8(green, greenSpread);
    const __m256i r = _mm256_shuffle_epi8(red, redSpread);
    const __m256i block0 = _mm256_blendv_epi8(_mm256_blendv_epi8(b, g, third1), r, third2);
    const __m256i block1 = _mm256_blendv_epi8(_mm256_blendv_epi8(g, r, third1), b, third2);
    const __m256i block2 = _mm256_blendv_epi8(_mm256_blendv_epi8(r, b, third1), g, third2);
    // Bytes 0-47 are the blocks' low halves, 48-95 their high halves.
    Put32<Stores>(out, _mm256_permute2x128_si256(block0, block1, 0x20));
    Put32<Stores>(out + 32, _mm256_permute2x128_si256(block2, block0, 0x30));
    Put32<Stores>(out + 64, _mm256_permute2x128_si256(block1, block2, 0x31));
}

// The words of pixels whose bytes come in pair order:
// `first` holds each half's pixels 0-7, `second` its pixels 8-15, each in
// memory order.
struct WordHalves {
    __m256i first;
    __m256i second;
};

inline WordHalves WordsInPixelOrder(const simd::WordBytes<32>& words) {
    const __m256i even = _mm256_unpacklo_epi8(words.low, words.high);
    const __m256i odd = _mm256_unpackhi_epi8(words.low, words.high);
    return {_mm256_unpacklo_epi16(even, odd), _mm256_unpackhi_epi16(even, odd)};
}

}  // namespace
}  // namespace avx2
}  // namespace zodazi
