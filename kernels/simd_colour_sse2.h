// The colour arithmetic of the SSE2 rows: sixteen pixels per step, held as
// their even and their odd columns so that lane k of every register belongs
// to pixel pair k and one chroma term serves both of its pixels unshuffled.
// Internal linkage only: this header is built with -msse2, and no copy of
// it may stand in for code built for another instruction set.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "kernels/colour_model.h"
#include "kernels/simd_gains.h"

namespace zodazi {
namespace sse2 {
namespace {

using simd::BlueFromUHigh;
using simd::GreenFromUHigh;
using simd::GreenFromVHigh;
using simd::LumaGainHigh;
using simd::RedFromVHigh;

// Scaled luma (Y * 149) >> 7 of sixteen pixels: lane k of `even` is pixel
// 2k, lane k of `odd` pixel 2k + 1.
struct LumaLanes {
    __m128i even;
    __m128i odd;
};

// The chroma terms of eight samples, lane k serving pixels 2k and 2k + 1:
// blue and red are added to the scaled luma, green is subtracted from it.
struct ChromaLanes {
    __m128i blue;
    __m128i green;
    __m128i red;
};

// Sixteen luma bytes in pixel order. Viewed as 16-bit lanes they hold an
// even pixel in the low byte and an odd one in the high byte, so moving the
// even byte up and masking the odd one in place both yield Y << 8.
inline LumaLanes ScaleLumaLanes(__m128i luma) {
    const __m128i gain = _mm_set1_epi16(LumaGainHigh);
    LumaLanes lanes;
    lanes.even = _mm_mulhi_epu16(_mm_slli_epi16(luma, 8), gain);
    lanes.odd = _mm_mulhi_epu16(_mm_and_si128(luma, _mm_set1_epi16(static_cast<short>(0xFF00))), gain);
    return lanes;
}

// `cbHigh` and `crHigh` hold one sample in the high byte of each lane.
inline ChromaLanes ChromaLanesOf(__m128i cbHigh, __m128i crHigh) {
    const __m128i blue = _mm_mulhi_epu16(cbHigh, _mm_set1_epi16(BlueFromUHigh));
    const __m128i red = _mm_mulhi_epu16(crHigh, _mm_set1_epi16(RedFromVHigh));
    const __m128i green = _mm_add_epi16(_mm_mulhi_epu16(cbHigh, _mm_set1_epi16(GreenFromUHigh)),
                                        _mm_mulhi_epu16(crHigh, _mm_set1_epi16(GreenFromVHigh)));
    ChromaLanes terms;
    terms.blue = _mm_sub_epi16(blue, _mm_set1_epi16(colour::BlueOffset));
    terms.red = _mm_sub_epi16(red, _mm_set1_epi16(colour::RedOffset));
    terms.green = _mm_sub_epi16(green, _mm_set1_epi16(colour::GreenOffset));
    return terms;
}

inline __m128i Load16(const std::uint8_t* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }

inline __m128i LoadLow8(const std::uint8_t* bytes) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
}

// Chroma bytes in the low half of `cb` and `cr`, widened into the high byte
// of a lane each.
inline ChromaLanes ChromaLanesOfBytes(__m128i cb, __m128i cr) {
    const __m128i zero = _mm_setzero_si128();
    return ChromaLanesOf(_mm_unpacklo_epi8(zero, cb), _mm_unpacklo_epi8(zero, cr));
}

// The chroma of sixteen columns of an I420 row pair.
inline ChromaLanes LoadChromaOfSixteen(const std::uint8_t* cb, const std::uint8_t* cr) {
    return ChromaLanesOfBytes(LoadLow8(cb), LoadLow8(cr));
}

// Sixteen YUY2 pixels, two 16-byte loads, as scaled luma and chroma terms.
struct Yuy2Split {
    LumaLanes luma;
    ChromaLanes chroma;
};

inline Yuy2Split SplitYuy2(__m128i first, __m128i second) {
    // Luma bytes packed in pixel order; chroma packed so that lane k holds
    // Cb of pair k in its low byte and Cr in its high byte.
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i luma = _mm_packus_epi16(_mm_and_si128(first, lowBytes), _mm_and_si128(second, lowBytes));
    const __m128i chroma = _mm_packus_epi16(_mm_srli_epi16(first, 8), _mm_srli_epi16(second, 8));
    Yuy2Split split;
    split.luma = ScaleLumaLanes(luma);
    split.chroma = ChromaLanesOf(_mm_slli_epi16(chroma, 8),
                                 _mm_and_si128(chroma, _mm_set1_epi16(static_cast<short>(0xFF00))));
    return split;
}

}  // namespace
}  // namespace sse2
}  // namespace zodazi
