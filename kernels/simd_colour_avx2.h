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

// Clamps to 0..255 and narrows: bytes 0-7 of each half from `first`, 8-15
// from `second`, half by half.
inline __m256i ClampedBytes(__m256i first, __m256i second) { return _mm256_packus_epi16(first, second); }

// Scaled luma of 32 pixels held as pixel pairs: lane k of `even` is the
// first pixel of the pair whose chroma is in lane k of the chroma terms,
// lane k of `odd` the second, so one chroma term serves both unshuffled.
struct LumaPairs {
    __m256i even;
    __m256i odd;
};

// Luma bytes two to a 16-bit lane, even pixel low: moving the low byte up
// and masking the high one in place both give Y << 8.
inline LumaPairs LumaPairsOf(__m256i bytes, const ColourConstants& k) {
    const __m256i highBytes = _mm256_set1_epi16(static_cast<short>(0xFF00));
    return {ScaledLumaLanes(_mm256_slli_epi16(bytes, 8), k), ScaledLumaLanes(_mm256_and_si256(bytes, highBytes), k)};
}

// Clamped channel bytes of 32 pixels: in each 128-bit half, the even pixels
// of its eight pairs, then the odd ones.
struct ChannelBytes {
    __m256i blue;
    __m256i green;
    __m256i red;
};

inline ChannelBytes ChannelBytesOf(const LumaPairs& luma, const ChromaLanes& terms) {
    return {_mm256_packus_epi16(_mm256_add_epi16(luma.even, terms.blue), _mm256_add_epi16(luma.odd, terms.blue)),
            _mm256_packus_epi16(_mm256_sub_epi16(luma.even, terms.green),
                                _mm256_sub_epi16(luma.odd, terms.green)),
            _mm256_packus_epi16(_mm256_add_epi16(luma.even, terms.red), _mm256_add_epi16(luma.odd, terms.red))};
}

// 32 YUY2 pixels, 32 bytes each from `first` and `second`. Narrowing the
// two puts the luma bytes of each half in pixel order, and its Cb, Cr bytes
// as one pair per 16-bit lane: half 0 holds first's half 0 then second's,
// half 1 their halves 1.
inline ChannelBytes Yuy2BytesOf(__m256i first, __m256i second, const ColourConstants& k) {
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i highBytes = _mm256_set1_epi16(static_cast<short>(0xFF00));
    const __m256i luma = _mm256_packus_epi16(_mm256_and_si256(first, lowBytes), _mm256_and_si256(second, lowBytes));
    const __m256i chroma = _mm256_packus_epi16(_mm256_srli_epi16(first, 8), _mm256_srli_epi16(second, 8));
    const ChromaLanes terms =
        ChromaLanesOf(_mm256_slli_epi16(chroma, 8), _mm256_and_si256(chroma, highBytes), k);
    return ChannelBytesOf(LumaPairsOf(luma, k), terms);
}

// Which pixels of 32 each 128-bit half of an I420 step holds: 0-15 and
// 16-31, or 0-7 with 16-23 and 8-15 with 24-31 (as narrowing two registers
// of 16 pixels leaves them, which the 16-bit layouts' interleaves turn into
// memory order without lane permutes).
enum class I420Halves { Sixteens, Eights };

// The 16 chroma samples of 32 I420 pixels, sample k in the high byte of
// the lane that pairs its pixels.
template <I420Halves Halves>
inline __m256i SamplesHigh(const std::uint8_t* samples) {
    const __m256i both = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)));
    if constexpr (Halves == I420Halves::Sixteens) {
        const __m256i spread = _mm256_setr_epi8(-1, 0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 7,  //
                                                -1, 8, -1, 9, -1, 10, -1, 11, -1, 12, -1, 13, -1, 14, -1, 15);
        return _mm256_shuffle_epi8(both, spread);
    } else {
        const __m256i spread = _mm256_setr_epi8(-1, 0, -1, 1, -1, 2, -1, 3, -1, 8, -1, 9, -1, 10, -1, 11,  //
                                                -1, 4, -1, 5, -1, 6, -1, 7, -1, 12, -1, 13, -1, 14, -1, 15);
        return _mm256_shuffle_epi8(both, spread);
    }
}

template <I420Halves Halves>
inline ChromaLanes I420ChromaOf(const std::uint8_t* cb, const std::uint8_t* cr, const ColourConstants& k) {
    return ChromaLanesOf(SamplesHigh<Halves>(cb), SamplesHigh<Halves>(cr), k);
}

// 32 pixels of one I420 row, arranged as `Halves` says and as the chroma
// lanes pair them.
template <I420Halves Halves>
inline ChannelBytes I420BytesOf(const std::uint8_t* luma, const ChromaLanes& chroma, const ColourConstants& k) {
    __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma));
    if constexpr (Halves == I420Halves::Eights) bytes = _mm256_permute4x64_epi64(bytes, 0xD8);
    return ChannelBytesOf(LumaPairsOf(bytes, k), chroma);
}

}  // namespace
}  // namespace avx2
}  // namespace zodazi
