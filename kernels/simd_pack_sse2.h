// Clamping and output packing of the SSE2 rows: sixteen pixels of scaled
// luma and chroma terms (simd_colour_sse2.h) into BGR24 bytes or RGB555 /
// RGB565 words. SSE2 has no byte shuffle, so the layouts are reached with
// unpacks alone. Internal linkage only, like its companion header.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "kernels/simd_colour_sse2.h"
#include "kernels/simd_rgb16.h"

namespace zodazi {
namespace sse2 {
namespace {

// The BGR24 bytes of sixteen pixels: register k holds pixel pair 2k in its
// low 8 bytes and pair 2k + 1 in its high 8 bytes, 6 bytes each and 2 spare.
struct Bgr24Pairs {
    __m128i twoPairs[4];
};

inline Bgr24Pairs InterleaveBgr24(const LumaLanes& luma, const ChromaLanes& chroma) {
    // A pair's six bytes are three words: blue-green of the even pixel, red
    // of the even and blue of the odd one, green-red of the odd one. The
    // packs clamp and line the channels up so that one byte unpack forms
    // each word for all eight pairs; two word and two dword unpacks then
    // lay the three words of each pair side by side.
    const __m128i blueRedEven = _mm_packus_epi16(_mm_add_epi16(luma.even, chroma.blue),
                                                 _mm_add_epi16(luma.even, chroma.red));
    const __m128i greenEvenBlueOdd = _mm_packus_epi16(_mm_sub_epi16(luma.even, chroma.green),
                                                      _mm_add_epi16(luma.odd, chroma.blue));
    const __m128i greenRedOdd = _mm_packus_epi16(_mm_sub_epi16(luma.odd, chroma.green),
                                                 _mm_add_epi16(luma.odd, chroma.red));
    const __m128i blueGreen = _mm_unpacklo_epi8(blueRedEven, greenEvenBlueOdd);
    const __m128i redBlue = _mm_unpackhi_epi8(blueRedEven, greenEvenBlueOdd);
    const __m128i greenRed = _mm_unpacklo_epi8(greenRedOdd, _mm_srli_si128(greenRedOdd, 8));
    const __m128i firstFour = _mm_unpacklo_epi16(blueGreen, redBlue);
    const __m128i lastFour = _mm_unpackhi_epi16(blueGreen, redBlue);
    const __m128i tailsFirst = _mm_unpacklo_epi16(greenRed, greenRed);
    const __m128i tailsLast = _mm_unpackhi_epi16(greenRed, greenRed);
    Bgr24Pairs pairs;
    pairs.twoPairs[0] = _mm_unpacklo_epi32(firstFour, tailsFirst);
    pairs.twoPairs[1] = _mm_unpackhi_epi32(firstFour, tailsFirst);
    pairs.twoPairs[2] = _mm_unpacklo_epi32(lastFour, tailsLast);
    pairs.twoPairs[3] = _mm_unpackhi_epi32(lastFour, tailsLast);
    return pairs;
}

// Pixel pairs go out as 8-byte stores whose two spare bytes the next store
// overwrites (past a step's last pair, the next step's); in the step that
// ends a row the last pair goes out as 4 + 2 bytes instead, so nothing lands
// past the row.
inline void StoreTwoPairs(__m128i twoPairs, std::uint8_t* out) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), twoPairs);
    _mm_storeh_pi(reinterpret_cast<__m64*>(out + 6), _mm_castsi128_ps(twoPairs));
}

inline void StoreLastTwoPairs(__m128i twoPairs, std::uint8_t* out, bool rowEnd) {
    if (!rowEnd) {
        StoreTwoPairs(twoPairs, out);
        return;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), twoPairs);
    const __m128i last = _mm_unpackhi_epi64(twoPairs, twoPairs);
    const std::int32_t first4 = _mm_cvtsi128_si32(last);
    const std::uint16_t last2 = static_cast<std::uint16_t>(_mm_extract_epi16(last, 2));
    std::memcpy(out + 6, &first4, sizeof first4);
    std::memcpy(out + 10, &last2, sizeof last2);
}

// The 48 bytes of sixteen pixels, as `Stores` (simd_row_walk.h) asks.
template <typename Stores>
inline void StoreBgr24Sixteen(const Bgr24Pairs& pairs, std::uint8_t* out) {
    StoreTwoPairs(pairs.twoPairs[0], out);
    StoreTwoPairs(pairs.twoPairs[1], out + 12);
    StoreTwoPairs(pairs.twoPairs[2], out + 24);
    StoreLastTwoPairs(pairs.twoPairs[3], out + 36, Stores::rowEnd);
}

// Clamped channel bytes of sixteen pixels: even pixels 0, 2, .. 14 in the
// low eight bytes, odd pixels in the high eight.
struct ChannelBytes {
    __m128i blue;
    __m128i green;
    __m128i red;
};

inline ChannelBytes ClampChannels(const LumaLanes& luma, const ChromaLanes& chroma) {
    ChannelBytes bytes;
    bytes.blue = _mm_packus_epi16(_mm_add_epi16(luma.even, chroma.blue), _mm_add_epi16(luma.odd, chroma.blue));
    bytes.green = _mm_packus_epi16(_mm_sub_epi16(luma.even, chroma.green), _mm_sub_epi16(luma.odd, chroma.green));
    bytes.red = _mm_packus_epi16(_mm_add_epi16(luma.even, chroma.red), _mm_add_epi16(luma.odd, chroma.red));
    return bytes;
}

// Sixteen 16-bit words in pixel order: pixels 0 to 7, then 8 to 15.
struct Rgb16Words {
    __m128i first;
    __m128i second;
};

// Low and high word bytes, even pixels in the low eight bytes, into words
// in pixel order.
inline Rgb16Words WordsFromBytes(__m128i low, __m128i high) {
    const __m128i even = _mm_unpacklo_epi8(low, high);
    const __m128i odd = _mm_unpackhi_epi8(low, high);
    Rgb16Words words;
    words.first = _mm_unpacklo_epi16(even, odd);
    words.second = _mm_unpackhi_epi16(even, odd);
    return words;
}

// The words' bytes by the formulas every level shares (simd_rgb16.h).
inline Rgb16Words PackRgb555Words(const ChannelBytes& c) {
    const simd::WordBytes<16> bytes = simd::Rgb555Bytes(c.blue, c.green, c.red);
    return WordsFromBytes(bytes.low, bytes.high);
}

inline Rgb16Words PackRgb565Words(const ChannelBytes& c) {
    const simd::WordBytes<16> bytes = simd::Rgb565Bytes(c.blue, c.green, c.red);
    return WordsFromBytes(bytes.low, bytes.high);
}

inline void Store16(std::uint8_t* out, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), value); }

}  // namespace
}  // namespace sse2
}  // namespace zodazi
