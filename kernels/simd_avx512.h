// The colour transform with AVX-512 (F, BW, VL, VBMI), for the AVX-512 rows
// only: internal linkage, since it is compiled with AVX-512 enabled.
//
// Written once for both vector widths the instruction set offers, 256 and
// 512 bits (`Bytes` 32 or 64), so that the two can be measured with the
// same instructions. A step holds its pixels as pairs: lane k of every
// 16-bit register belongs to pixel pair k, so that one chroma term serves
// both pixels of the pair unshuffled. The byte permutes of VBMI gather the
// source bytes into those lanes and scatter the clamped bytes into the
// output layouts, across the whole register.
#pragma once

#include <immintrin.h>

#include <array>
#include <cstdint>

#include "kernels/colour_model.h"
#include "kernels/simd_gains.h"
#include "kernels/simd_rgb16.h"

namespace zodazi {
namespace avx512 {
namespace {

// The operations of one vector width.
template <int Bytes>
struct Ops;

template <>
struct Ops<32> {
    typedef __m256i V;
    typedef __mmask32 Mask;
    static constexpr Mask OddBytes = 0xAAAAAAAAu;
    static V Load(const std::uint8_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
    // Bytes / 2 bytes, each widened into a 16-bit lane.
    static V LoadWidened(const std::uint8_t* at) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    }
    static V Splat16(int value) { return _mm256_set1_epi16(static_cast<short>(value)); }
    static V MulHigh(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V HighBytes(V a) { return _mm256_and_si256(a, _mm256_set1_epi16(static_cast<short>(0xFF00))); }
    static V LowBytesUp(V a) { return _mm256_slli_epi16(a, 8); }
    static V Clamp(V a, V b) { return _mm256_packus_epi16(a, b); }
    static V Select(V a, V index, V b) { return _mm256_permutex2var_epi8(a, index, b); }
    static V SelectOrZero(Mask keep, V a, V index, V b) { return _mm256_maskz_permutex2var_epi8(keep, a, index, b); }
    static V SelectInto(V into, Mask take, V index, V a) { return _mm256_mask_permutexvar_epi8(into, take, index, a); }
    static void Store(std::uint8_t* at, V value) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), value); }
    static void Stream(std::uint8_t* at, V value) { _mm256_stream_si256(reinterpret_cast<__m256i*>(at), value); }
};

template <>
struct Ops<64> {
    typedef __m512i V;
    typedef __mmask64 Mask;
    static constexpr Mask OddBytes = 0xAAAAAAAAAAAAAAAAull;
    static V Load(const std::uint8_t* at) { return _mm512_loadu_si512(at); }
    static V LoadWidened(const std::uint8_t* at) {
        return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
    }
    static V Splat16(int value) { return _mm512_set1_epi16(static_cast<short>(value)); }
    static V MulHigh(V a, V b) { return _mm512_mulhi_epu16(a, b); }
    static V Add(V a, V b) { return _mm512_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_epi16(a, b); }
    static V HighBytes(V a) { return _mm512_and_si512(a, _mm512_set1_epi16(static_cast<short>(0xFF00))); }
    static V LowBytesUp(V a) { return _mm512_slli_epi16(a, 8); }
    static V Clamp(V a, V b) { return _mm512_packus_epi16(a, b); }
    static V Select(V a, V index, V b) { return _mm512_permutex2var_epi8(a, index, b); }
    static V SelectOrZero(Mask keep, V a, V index, V b) { return _mm512_maskz_permutex2var_epi8(keep, a, index, b); }
    static V SelectInto(V into, Mask take, V index, V a) { return _mm512_mask_permutexvar_epi8(into, take, index, a); }
    static void Store(std::uint8_t* at, V value) { _mm512_storeu_si512(at, value); }
    static void Stream(std::uint8_t* at, V value) { _mm512_stream_si512(reinterpret_cast<__m512i*>(at), value); }
};

// A table of byte indexes, one register's worth, built at compile time.
template <int Bytes>
struct alignas(64) ByteTable {
    std::uint8_t bytes[Bytes];
};

template <int Bytes>
inline typename Ops<Bytes>::V Load(const ByteTable<Bytes>& table) {
    return Ops<Bytes>::Load(table.bytes);
}

// After the packs that clamp a step's pairs, each 16-byte block of a
// channel register holds its sixteen pixels' even ones, then their odd ones:
// the byte that holds pixel p of the step.
constexpr int PackedAt(int p) { return 16 * (p / 16) + (p % 2 == 0 ? (p % 16) / 2 : 8 + (p % 16) / 2); }

// YUY2: the byte of the two source registers that goes into the high byte
// of lane k, for the luma of the pair's first or second pixel, its Cb or
// its Cr; the low bytes are zeroed.
enum class Yuy2Byte { FirstLuma = 0, Cb = 1, SecondLuma = 2, Cr = 3 };

template <int Bytes>
constexpr ByteTable<Bytes> Yuy2Gather(Yuy2Byte which) {
    ByteTable<Bytes> table{};
    for (int k = 0; k < Bytes / 2; ++k) table.bytes[2 * k + 1] = static_cast<std::uint8_t>(4 * k + int(which));
    return table;
}

// BGR24: output register j of three takes byte o = j * Bytes + b from
// channel o % 3 of pixel o / 3. The first select takes blue and green from
// their registers (green's indexes past the first register), the second
// puts red into the bytes `RedBytes` names.
template <int Bytes>
constexpr ByteTable<Bytes> BlueGreenAt(int j) {
    ByteTable<Bytes> table{};
    for (int b = 0; b < Bytes; ++b) {
        const int o = j * Bytes + b, channel = o % 3;
        if (channel < 2) table.bytes[b] = static_cast<std::uint8_t>(channel * Bytes + PackedAt(o / 3));
    }
    return table;
}

template <int Bytes>
constexpr ByteTable<Bytes> RedAt(int j) {
    ByteTable<Bytes> table{};
    for (int b = 0; b < Bytes; ++b) {
        const int o = j * Bytes + b;
        if (o % 3 == 2) table.bytes[b] = static_cast<std::uint8_t>(PackedAt(o / 3));
    }
    return table;
}

template <int Bytes>
constexpr typename Ops<Bytes>::Mask RedBytes(int j) {
    typename Ops<Bytes>::Mask mask = 0;
    for (int b = 0; b < Bytes; ++b) {
        if ((j * Bytes + b) % 3 == 2) mask |= typename Ops<Bytes>::Mask(1) << b;
    }
    return mask;
}

// 16-bit words: output register h of two takes words h * Bytes / 2 on, each
// its low byte from the first register and its high byte from the second.
template <int Bytes>
constexpr ByteTable<Bytes> WordsAt(int h) {
    ByteTable<Bytes> table{};
    for (int b = 0; b < Bytes; ++b) {
        const int word = h * Bytes / 2 + b / 2;
        table.bytes[b] = static_cast<std::uint8_t>((b % 2) * Bytes + PackedAt(word));
    }
    return table;
}

template <int Bytes>
struct Tables {
    static constexpr ByteTable<Bytes> firstLuma = Yuy2Gather<Bytes>(Yuy2Byte::FirstLuma);
    static constexpr ByteTable<Bytes> secondLuma = Yuy2Gather<Bytes>(Yuy2Byte::SecondLuma);
    static constexpr ByteTable<Bytes> cb = Yuy2Gather<Bytes>(Yuy2Byte::Cb);
    static constexpr ByteTable<Bytes> cr = Yuy2Gather<Bytes>(Yuy2Byte::Cr);
    static constexpr std::array<ByteTable<Bytes>, 3> blueGreen = {BlueGreenAt<Bytes>(0), BlueGreenAt<Bytes>(1),
                                                                   BlueGreenAt<Bytes>(2)};
    static constexpr std::array<ByteTable<Bytes>, 3> red = {RedAt<Bytes>(0), RedAt<Bytes>(1), RedAt<Bytes>(2)};
    static constexpr std::array<typename Ops<Bytes>::Mask, 3> redBytes = {RedBytes<Bytes>(0), RedBytes<Bytes>(1),
                                                                           RedBytes<Bytes>(2)};
    static constexpr std::array<ByteTable<Bytes>, 2> words = {WordsAt<Bytes>(0), WordsAt<Bytes>(1)};
};

// The colour model's constants in all lanes, built once a row. As in the
// AVX2 rows, the compiler is not told their values, so that it keeps them
// in registers rather than rebuilding them inside the loop.
template <int Bytes>
struct ColourConstants {
    typedef typename Ops<Bytes>::V V;
    V lumaGain, blueFromU, redFromV, greenFromU, greenFromV, blueOffset, greenOffset, redOffset;
};

template <int Bytes>
inline typename Ops<Bytes>::V Kept(int value) {
    typename Ops<Bytes>::V lanes = Ops<Bytes>::Splat16(value);
    __asm__("" : "+v"(lanes));
    return lanes;
}

template <int Bytes>
inline ColourConstants<Bytes> RowConstants() {
    return {Kept<Bytes>(simd::LumaGainHigh),   Kept<Bytes>(simd::BlueFromUHigh),  Kept<Bytes>(simd::RedFromVHigh),
            Kept<Bytes>(simd::GreenFromUHigh), Kept<Bytes>(simd::GreenFromVHigh), Kept<Bytes>(colour::BlueOffset),
            Kept<Bytes>(colour::GreenOffset),  Kept<Bytes>(colour::RedOffset)};
}

// Chroma terms of the pairs: blue and red are added to the scaled luma,
// green is subtracted from it.
template <int Bytes>
struct ChromaLanes {
    typename Ops<Bytes>::V blue, green, red;
};

template <int Bytes>
inline ChromaLanes<Bytes> ChromaLanesOf(typename Ops<Bytes>::V uHigh, typename Ops<Bytes>::V vHigh,
                                        const ColourConstants<Bytes>& k) {
    typedef Ops<Bytes> O;
    const auto green = O::Add(O::MulHigh(uHigh, k.greenFromU), O::MulHigh(vHigh, k.greenFromV));
    return {O::Sub(O::MulHigh(uHigh, k.blueFromU), k.blueOffset), O::Sub(green, k.greenOffset),
            O::Sub(O::MulHigh(vHigh, k.redFromV), k.redOffset)};
}

// Clamped channel bytes of a step's pixels, in the order PackedAt gives.
template <int Bytes>
struct ChannelBytes {
    typename Ops<Bytes>::V blue, green, red;
};

// `firstHigh` and `secondHigh` hold the luma of each pair's first and
// second pixel as high bytes.
template <int Bytes>
inline ChannelBytes<Bytes> ChannelBytesOf(typename Ops<Bytes>::V firstHigh, typename Ops<Bytes>::V secondHigh,
                                          const ChromaLanes<Bytes>& chroma, const ColourConstants<Bytes>& k) {
    typedef Ops<Bytes> O;
    const auto first = O::MulHigh(firstHigh, k.lumaGain), second = O::MulHigh(secondHigh, k.lumaGain);
    return {O::Clamp(O::Add(first, chroma.blue), O::Add(second, chroma.blue)),
            O::Clamp(O::Sub(first, chroma.green), O::Sub(second, chroma.green)),
            O::Clamp(O::Add(first, chroma.red), O::Add(second, chroma.red))};
}

// A step of YUY2 pixels, 2 * Bytes source bytes.
template <int Bytes>
inline ChannelBytes<Bytes> Yuy2BytesOf(const std::uint8_t* source, const ColourConstants<Bytes>& k) {
    typedef Ops<Bytes> O;
    typedef Tables<Bytes> T;
    const auto first = O::Load(source), second = O::Load(source + Bytes);
    const auto pick = [&](const ByteTable<Bytes>& table) {
        return O::SelectOrZero(O::OddBytes, first, Load(table), second);
    };
    return ChannelBytesOf<Bytes>(pick(T::firstLuma), pick(T::secondLuma),
                                 ChromaLanesOf<Bytes>(pick(T::cb), pick(T::cr), k), k);
}

// The chroma of a step of an I420 row pair: Bytes / 2 samples of each plane.
template <int Bytes>
inline ChromaLanes<Bytes> I420ChromaOf(const std::uint8_t* cb, const std::uint8_t* cr,
                                       const ColourConstants<Bytes>& k) {
    typedef Ops<Bytes> O;
    return ChromaLanesOf<Bytes>(O::LowBytesUp(O::LoadWidened(cb)), O::LowBytesUp(O::LoadWidened(cr)), k);
}

// A step of one I420 row: Bytes luma bytes, two to a lane, first pixel low.
template <int Bytes>
inline ChannelBytes<Bytes> I420BytesOf(const std::uint8_t* luma, const ChromaLanes<Bytes>& chroma,
                                       const ColourConstants<Bytes>& k) {
    typedef Ops<Bytes> O;
    const auto bytes = O::Load(luma);
    return ChannelBytesOf<Bytes>(O::LowBytesUp(bytes), O::HighBytes(bytes), chroma, k);
}

// Where a step's output goes, as `Stores` (simd_row_walk.h) says.
template <int Bytes, typename Stores>
inline void Put(std::uint8_t* at, typename Ops<Bytes>::V value) {
    if (Stores::streaming) {
        Ops<Bytes>::Stream(at, value);
    } else {
        Ops<Bytes>::Store(at, value);
    }
}

// 3 * Bytes bytes of BGR24, whole registers in address order.
template <int Bytes, typename Stores>
inline void StoreBgr24(const ChannelBytes<Bytes>& c, std::uint8_t* out) {
    typedef Ops<Bytes> O;
    typedef Tables<Bytes> T;
    for (int j = 0; j < 3; ++j) {
        const auto blueGreen = O::Select(c.blue, Load(T::blueGreen[j]), c.green);
        Put<Bytes, Stores>(out + j * Bytes, O::SelectInto(blueGreen, T::redBytes[j], Load(T::red[j]), c.red));
    }
}

// 2 * Bytes bytes of 16-bit words.
template <int Bytes, typename Stores>
inline void StoreWords(const simd::WordBytes<Bytes>& words, std::uint8_t* out) {
    typedef Ops<Bytes> O;
    typedef Tables<Bytes> T;
    for (int h = 0; h < 2; ++h) Put<Bytes, Stores>(out + h * Bytes, O::Select(words.low, Load(T::words[h]), words.high));
}

}  // namespace
}  // namespace avx512
}  // namespace zodazi
