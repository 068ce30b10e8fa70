// The colour transform on sixteen 16-bit lanes, for the AVX2 rows only:
// everything here has internal linkage, since it is compiled with AVX2
// enabled and must never stand in for code built for a lesser processor.
//
// Every input byte enters its lane as the high byte (value << 8), so that
// each term is one high multiply by its folded gain (simd_gains.h). Sums and
// offsets follow the scalar step exactly.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/colour_model.h"
#include "kernels/simd_gains.h"

namespace zodazi {
namespace avx2 {
namespace {

// The colour model's constants in all lanes, built once a row and handed to
// every step. The compiler is not told their values: a constant it knows it
// rebuilds inside the loop when registers run short, a broadcast a step on
// the shuffle port (the 16-bit YUY2 rows measured some 5% slower so),
// where a value it does not know it keeps in a register or reloads.
struct ColourConstants {
    __m256i lumaGain;
    __m256i blueFromU;
    __m256i redFromV;
    __m256i greenFromU;
    __m256i greenFromV;
    __m256i blueOffset;
    __m256i greenOffset;
    __m256i redOffset;
};

inline __m256i Kept(int value) {
    __m256i lanes = _mm256_set1_epi16(static_cast<short>(value));
    __asm__("" : "+x"(lanes));
    return lanes;
}

inline ColourConstants RowConstants() {
    return {Kept(simd::LumaGainHigh),   Kept(simd::BlueFromUHigh),   Kept(simd::RedFromVHigh),
            Kept(simd::GreenFromUHigh), Kept(simd::GreenFromVHigh),  Kept(colour::BlueOffset),
            Kept(colour::GreenOffset),  Kept(colour::RedOffset)};
}

// Chroma terms per lane: blue and red are added to the scaled luma, green
// is subtracted from it.
struct ChromaLanes {
    __m256i blue;
    __m256i green;
    __m256i red;
};

inline ChromaLanes ChromaLanesOf(__m256i uHigh, __m256i vHigh, const ColourConstants& k) {
    ChromaLanes terms;
    terms.blue = _mm256_sub_epi16(_mm256_mulhi_epu16(uHigh, k.blueFromU), k.blueOffset);
    terms.red = _mm256_sub_epi16(_mm256_mulhi_epu16(vHigh, k.redFromV), k.redOffset);
    const __m256i greenSum =
        _mm256_add_epi16(_mm256_mulhi_epu16(uHigh, k.greenFromU), _mm256_mulhi_epu16(vHigh, k.greenFromV));
    terms.green = _mm256_sub_epi16(greenSum, k.greenOffset);
    return terms;
}

inline __m256i ScaledLumaLanes(__m256i yHigh, const ColourConstants& k) {
    return _mm256_mulhi_epu16(yHigh, k.lumaGain);
}

// Unclamped channel values, one pixel per lane.
struct ColourLanes {
    __m256i blue;
    __m256i green;
    __m256i red;
};

inline ColourLanes ColoursOf(__m256i scaledLuma, const ChromaLanes& terms) {
    return {_mm256_add_epi16(scaledLuma, terms.blue), _mm256_sub_epi16(scaledLuma, terms.green),
            _mm256_add_epi16(scaledLuma, terms.red)};
}

// Sixteen YUY2 pixels (32 bytes, 8 pixels per 128-bit half) into one pixel
// per lane, in the order they were loaded. Each pixel's lane gets its pair's
// Cb and Cr as high bytes by one byte shuffle each.
inline ColourLanes Yuy2ColoursOf(__m256i group, const ColourConstants& k) {
    const __m256i uOfPair = _mm256_setr_epi8(-1, 1, -1, 1, -1, 5, -1, 5, -1, 9, -1, 9, -1, 13, -1, 13,  //
                                             -1, 1, -1, 1, -1, 5, -1, 5, -1, 9, -1, 9, -1, 13, -1, 13);
    const __m256i vOfPair = _mm256_setr_epi8(-1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15,  //
                                             -1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15);
    const ChromaLanes terms =
        ChromaLanesOf(_mm256_shuffle_epi8(group, uOfPair), _mm256_shuffle_epi8(group, vOfPair), k);
    return ColoursOf(ScaledLumaLanes(_mm256_slli_epi16(group, 8), k), terms);
}

// 32 I420 pixels of one row and the 16 chroma samples they share. Luma
// bytes widen, low and high half by half, into pixels 0-7 with 16-23 and
// 8-15 with 24-31; the chroma terms repeat each sample for its two pixels in
// the same order.
struct ColourHalves {
    ColourLanes first;
    ColourLanes second;
};

struct ChromaHalves {
    ChromaLanes first;
    ChromaLanes second;
};

// Samples 0-7 into the high bytes of the low half's lanes, 8-15 of the
// high half's.
inline __m256i SamplesHigh(const std::uint8_t* samples) {
    const __m256i both = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)));
    const __m256i spread = _mm256_setr_epi8(-1, 0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 7,  //
                                            -1, 8, -1, 9, -1, 10, -1, 11, -1, 12, -1, 13, -1, 14, -1, 15);
    return _mm256_shuffle_epi8(both, spread);
}

inline ChromaHalves I420ChromaOf(const std::uint8_t* cb, const std::uint8_t* cr, const ColourConstants& k) {
    const ChromaLanes terms = ChromaLanesOf(SamplesHigh(cb), SamplesHigh(cr), k);
    return {{_mm256_unpacklo_epi16(terms.blue, terms.blue), _mm256_unpacklo_epi16(terms.green, terms.green),
             _mm256_unpacklo_epi16(terms.red, terms.red)},
            {_mm256_unpackhi_epi16(terms.blue, terms.blue), _mm256_unpackhi_epi16(terms.green, terms.green),
             _mm256_unpackhi_epi16(terms.red, terms.red)}};
}

inline ColourHalves I420ColoursOf(const std::uint8_t* luma, const ChromaHalves& chroma,
                                  const ColourConstants& k) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma));
    const __m256i zero = _mm256_setzero_si256();
    return {ColoursOf(ScaledLumaLanes(_mm256_unpacklo_epi8(zero, bytes), k), chroma.first),
            ColoursOf(ScaledLumaLanes(_mm256_unpackhi_epi8(zero, bytes), k), chroma.second)};
}

// Clamps to 0..255 and narrows: bytes 0-7 of each half from `first`, 8-15
// from `second`, half by half.
inline __m256i ClampedBytes(__m256i first, __m256i second) { return _mm256_packus_epi16(first, second); }

}  // namespace
}  // namespace avx2
}  // namespace zodazi
