// The colour arithmetic of the SSE2 rows: sixteen pixels per step, held as
// their even and their odd columns so that lane k of every register belongs
// to pixel pair k and one chroma term serves both of its pixels unshuffled.
// Internal linkage only: this header is built with -msse2, and no copy of
// it may stand in for code built for another instruction set.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace zodazi {
namespace {

// (x * gain) >> shift for a byte x is one unsigned high multiply of x held
// in the high byte of a lane by gain << (8 - shift): the product carries
// the shift already, so no shift follows it. The gains are those of
// CoefficientTable; each fold is checked for every byte rather than trusted.
constexpr int HighHalfGain(int gain, int shift) { return gain << (8 - shift); }

constexpr bool HighMultiplyMatches(int gain, int shift) {
    const unsigned folded = static_cast<unsigned>(HighHalfGain(gain, shift));
    if (folded > 0xFFFF) return false;
    for (unsigned x = 0; x < 256; ++x) {
        if (((x << 8) * folded) >> 16 != (x * static_cast<unsigned>(gain)) >> shift) return false;
    }
    return true;
}

constexpr int LumaGainHigh = HighHalfGain(149, 7);
constexpr int BlueFromUHigh = HighHalfGain(129, 6);
constexpr int RedFromVHigh = HighHalfGain(204, 7);
constexpr int GreenFromUHigh = HighHalfGain(50, 7);
constexpr int GreenFromVHigh = HighHalfGain(104, 7);
static_assert(HighMultiplyMatches(149, 7), "luma gain fold");
static_assert(HighMultiplyMatches(129, 6), "blue from Cb fold");
static_assert(HighMultiplyMatches(204, 7), "red from Cr fold");
static_assert(HighMultiplyMatches(50, 7), "green from Cb fold");
static_assert(HighMultiplyMatches(104, 7), "green from Cr fold");

constexpr int BlueTermOffset = 277;
constexpr int RedTermOffset = 223;
constexpr int GreenTermOffset = 136;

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
    terms.blue = _mm_sub_epi16(blue, _mm_set1_epi16(BlueTermOffset));
    terms.red = _mm_sub_epi16(red, _mm_set1_epi16(RedTermOffset));
    terms.green = _mm_sub_epi16(green, _mm_set1_epi16(GreenTermOffset));
    return terms;
}

inline __m128i Load16(const std::uint8_t* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }

inline __m128i LoadLow8(const std::uint8_t* bytes) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
}

inline __m128i LoadLow4(const std::uint8_t* bytes) {
    std::int32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return _mm_cvtsi32_si128(word);
}

// Chroma bytes in the low half of `cb` and `cr`, widened into the high byte
// of a lane each.
inline ChromaLanes ChromaLanesOfBytes(__m128i cb, __m128i cr) {
    const __m128i zero = _mm_setzero_si128();
    return ChromaLanesOf(_mm_unpacklo_epi8(zero, cb), _mm_unpacklo_epi8(zero, cr));
}

// The chroma of sixteen, respectively eight, columns of an I420 row pair.
inline ChromaLanes LoadChromaOfSixteen(const std::uint8_t* cb, const std::uint8_t* cr) {
    return ChromaLanesOfBytes(LoadLow8(cb), LoadLow8(cr));
}

inline ChromaLanes LoadChromaOfEight(const std::uint8_t* cb, const std::uint8_t* cr) {
    return ChromaLanesOfBytes(LoadLow4(cb), LoadLow4(cr));
}

// Sixteen YUY2 pixels, two 16-byte loads (the second zero for a step of
// eight), as scaled luma and chroma terms.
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
}  // namespace zodazi
