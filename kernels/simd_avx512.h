// The colour transform with AVX-512 (F, BW, VL, VBMI) on 512-bit registers,
// for the AVX-512 rows only: internal linkage, since it is compiled with
// AVX-512 enabled.
//
// A step is one register of 16-bit lanes, 64 pixels held as pairs: lane k
// belongs to pixel pair k, so that one chroma term serves both pixels of the
// pair unshuffled. VBMI's byte permutes gather YUY2's bytes into that form
// and scatter the clamped bytes into the output layouts, across the whole
// register. (The same instructions on 256-bit registers measured 0.6-0.9 of
// this speed at 1080p, 0.4-0.6 in 32-bit code.)
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/colour_model.h"
#include "kernels/simd_gains.h"
#include "kernels/simd_rgb16.h"

namespace zodazi {
namespace avx512 {
namespace {

constexpr int RegisterBytes = 64;

// Byte indexes for the permutes, one register's worth, built at compile time.
struct alignas(64) ByteTable {
    std::uint8_t bytes[RegisterBytes];
};

// 32-bit code has eight vector registers, and the compiler, left to
// itself, read each YUY2 source register twice a step and spent registers
// on tables and on the scaled luma while it reloaded colour constants. A
// value passed through Loaded is one it may neither load again nor keep
// across steps, and that it computes where it stands: the YUY2 steps there
// load their sources once and their tables where they use them, and settle
// their chroma before they scale their luma (1.02-1.07 times as fast). The
// I420 steps, whose chroma serves two rows, measured 0.98 so, and take only
// their luma loaded once: read twice from a frame off a line, each read
// crossing two lines, it held them to 0.80-0.90 of their speed on a line
// (0.88-0.94 loaded once).
#if defined(__i386__)
constexpr bool EightRegisters = true;
#else
constexpr bool EightRegisters = false;
#endif

inline __m512i Loaded(__m512i value) {
    if constexpr (EightRegisters) __asm__ volatile("" : "+v"(value));
    return value;
}

inline __m512i Load(const std::uint8_t* at) { return _mm512_loadu_si512(at); }
inline __m512i Load(const ByteTable& table) { return _mm512_load_si512(table.bytes); }

// After the packs that clamp a step's pairs, each 16-byte block of a
// channel register holds its sixteen pixels' first ones, then their second
// ones: the byte that holds pixel p of the step.
constexpr int PackedAt(int p) { return 16 * (p / 16) + (p % 2 == 0 ? (p % 16) / 2 : 8 + (p % 16) / 2); }

// YUY2: 128 source bytes in two registers, Y0 U Y1 V per pair. Gathered
// into luma bytes in pixel order, and into Cb, Cr bytes as one pair per
// 16-bit lane, Cb low, as the I420 rows load them.
constexpr ByteTable Yuy2Luma() {
    ByteTable table{};
    for (int p = 0; p < RegisterBytes; ++p) table.bytes[p] = static_cast<std::uint8_t>(2 * p);
    return table;
}

constexpr ByteTable Yuy2Chroma() {
    ByteTable table{};
    for (int k = 0; k < RegisterBytes / 2; ++k) {
        table.bytes[2 * k] = static_cast<std::uint8_t>(4 * k + 1);
        table.bytes[2 * k + 1] = static_cast<std::uint8_t>(4 * k + 3);
    }
    return table;
}

// BGR24: output register j of three takes byte o = 64 j + b from channel
// o % 3 of pixel o / 3. One table serves both of its permutes: the two-
// register select reads seven index bits, taking blue and green from their
// registers (green's indexes past the first register's 64), and the masked
// permute of red reads six, so red's bytes, which RedBytes names, hold the
// index into red's register. One table a register rather than two saves 32-
// bit code, which reloads them every step, three loads a step.
constexpr ByteTable BgrAt(int j) {
    ByteTable table{};
    for (int b = 0; b < RegisterBytes; ++b) {
        const int o = j * RegisterBytes + b, channel = o % 3;
        table.bytes[b] = static_cast<std::uint8_t>((channel < 2 ? channel * RegisterBytes : 0) + PackedAt(o / 3));
    }
    return table;
}

constexpr __mmask64 RedBytes(int j) {
    __mmask64 mask = 0;
    for (int b = 0; b < RegisterBytes; ++b) {
        if ((j * RegisterBytes + b) % 3 == 2) mask |= __mmask64(1) << b;
    }
    return mask;
}

// 16-bit words: output register h of two takes words 32 h on, each its low
// byte from the first register and its high byte from the second.
constexpr ByteTable WordsAt(int h) {
    ByteTable table{};
    for (int b = 0; b < RegisterBytes; ++b) {
        const int word = h * RegisterBytes / 2 + b / 2;
        table.bytes[b] = static_cast<std::uint8_t>((b % 2) * RegisterBytes + PackedAt(word));
    }
    return table;
}

constexpr ByteTable Yuy2LumaTable = Yuy2Luma();
constexpr ByteTable Yuy2ChromaTable = Yuy2Chroma();
constexpr ByteTable BgrTables[3] = {BgrAt(0), BgrAt(1), BgrAt(2)};
constexpr ByteTable WordTables[2] = {WordsAt(0), WordsAt(1)};

// The colour model's constants in all lanes and the byte masks, built once
// a row. As in the AVX2 rows, the compiler is not told their values, so
// that it keeps them in registers, or spills and reloads them whole, rather
// than rebuilding them inside the loop: 32-bit code rebuilt each mask from
// two 32-bit halves stored to the stack and loaded as one, a store the load
// cannot take its value from, and ran YUY2 -> RGB24 at half speed.
struct ColourConstants {
    __m512i lumaGain, blueFromU, redFromV, greenFromU, greenFromV, blueOffset, greenOffset, redOffset;
    __mmask64 redBytes[3];
    __mmask64 highBytes;
};

// The high byte of every 16-bit lane.
constexpr __mmask64 HighBytes = 0xAAAAAAAAAAAAAAAAull;

inline __m512i Kept(int value) {
    __m512i lanes = _mm512_set1_epi16(static_cast<short>(value));
    __asm__("" : "+v"(lanes));
    return lanes;
}

// 32-bit code has no 64-bit general register, and built a mask from two
// 32-bit stores and one 64-bit load, which waits until both stores have
// left for the cache: from halves moved into mask registers instead, every
// row measured 20 cycles faster.
inline __mmask64 KeptMask(std::uint64_t mask) {
#if defined(__i386__)
    __mmask32 low = _cvtu32_mask32(static_cast<std::uint32_t>(mask));
    __mmask32 high = _cvtu32_mask32(static_cast<std::uint32_t>(mask >> 32));
    __asm__("" : "+k"(low), "+k"(high));
    return _mm512_kunpackd(high, low);
#else
    __mmask64 kept = mask;
    __asm__("" : "+k"(kept));
    return kept;
#endif
}

inline ColourConstants RowConstants() {
    return {Kept(simd::LumaGainHigh),
            Kept(simd::BlueFromUHigh),
            Kept(simd::RedFromVHigh),
            Kept(simd::GreenFromUHigh),
            Kept(simd::GreenFromVHigh),
            Kept(colour::BlueOffset),
            Kept(colour::GreenOffset),
            Kept(colour::RedOffset),
            {KeptMask(RedBytes(0)), KeptMask(RedBytes(1)), KeptMask(RedBytes(2))},
            KeptMask(HighBytes)};
}

// Bytes two to a 16-bit lane, as high bytes: the low one moved up, the
// high one kept in place by a masked move, whose mask takes none of the
// eight vector registers of 32-bit code.
inline __m512i LowBytesHigh(__m512i bytes) { return _mm512_slli_epi16(bytes, 8); }
inline __m512i HighBytesHigh(__m512i bytes, const ColourConstants& k) {
    return _mm512_maskz_mov_epi8(k.highBytes, bytes);
}

// Chroma terms of the pairs: blue and red are added to the scaled luma,
// green is subtracted from it.
struct ChromaLanes {
    __m512i blue, green, red;
};

inline ChromaLanes ChromaLanesOf(__m512i uHigh, __m512i vHigh, const ColourConstants& k) {
    const __m512i green = _mm512_add_epi16(_mm512_mulhi_epu16(uHigh, k.greenFromU), _mm512_mulhi_epu16(vHigh, k.greenFromV));
    return {_mm512_sub_epi16(_mm512_mulhi_epu16(uHigh, k.blueFromU), k.blueOffset),
            _mm512_sub_epi16(green, k.greenOffset),
            _mm512_sub_epi16(_mm512_mulhi_epu16(vHigh, k.redFromV), k.redOffset)};
}

// Cb and Cr bytes of 32 pairs, Cb low in each lane.
inline ChromaLanes ChromaLanesOfPairs(__m512i cbCr, const ColourConstants& k) {
    return ChromaLanesOf(LowBytesHigh(cbCr), HighBytesHigh(cbCr, k), k);
}

// Clamped channel bytes of a step's 64 pixels, in the order PackedAt gives.
struct ChannelBytes {
    __m512i blue, green, red;
};

// `luma`: the step's 64 luma bytes in pixel order.
inline ChannelBytes ChannelBytesOf(__m512i luma, const ChromaLanes& chroma, const ColourConstants& k) {
    const __m512i first = _mm512_mulhi_epu16(LowBytesHigh(luma), k.lumaGain);
    const __m512i second = _mm512_mulhi_epu16(HighBytesHigh(luma, k), k.lumaGain);
    return {_mm512_packus_epi16(_mm512_add_epi16(first, chroma.blue), _mm512_add_epi16(second, chroma.blue)),
            _mm512_packus_epi16(_mm512_sub_epi16(first, chroma.green), _mm512_sub_epi16(second, chroma.green)),
            _mm512_packus_epi16(_mm512_add_epi16(first, chroma.red), _mm512_add_epi16(second, chroma.red))};
}

// 64 YUY2 pixels, 128 source bytes.
inline ChannelBytes Yuy2BytesOf(const std::uint8_t* source, const ColourConstants& k) {
    const __m512i first = Loaded(Load(source)), second = Loaded(Load(source + RegisterBytes));
    const __m512i cbCr = _mm512_permutex2var_epi8(first, Loaded(Load(Yuy2ChromaTable)), second);
    const __m512i luma = _mm512_permutex2var_epi8(first, Loaded(Load(Yuy2LumaTable)), second);
    ChromaLanes chroma = ChromaLanesOfPairs(cbCr, k);
    chroma = {Loaded(chroma.blue), Loaded(chroma.green), Loaded(chroma.red)};
    return ChannelBytesOf(luma, chroma, k);
}

// Chroma sample k of 32 into the high byte of lane k, the low bytes zeroed
// by the permute's mask: one instruction where widening and shifting took
// two, 1.02-1.04 times as fast for I420 in cache. Not in 32-bit code, whose
// eight registers do not keep the permute's bytes: reloading them there
// measured 0.94-0.95 of widening.
#if defined(__i386__)
constexpr bool PermutedSamples = false;
#else
constexpr bool PermutedSamples = true;
#endif

constexpr ByteTable SamplesHigh() {
    ByteTable table{};
    for (int k = 0; k < RegisterBytes / 2; ++k) table.bytes[2 * k + 1] = static_cast<std::uint8_t>(k);
    return table;
}

constexpr ByteTable SamplesHighTable = SamplesHigh();

// The chroma of 64 columns of an I420 row pair: 32 samples of each plane,
// each in the high byte of its pair's lane.
inline ChromaLanes I420ChromaOf(const std::uint8_t* cb, const std::uint8_t* cr, const ColourConstants& k) {
    const auto widened = [](const std::uint8_t* samples) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples));
        if constexpr (PermutedSamples) {
            return _mm512_maskz_permutexvar_epi8(HighBytes, Load(SamplesHighTable), _mm512_castsi256_si512(bytes));
        } else {
            return LowBytesHigh(_mm512_cvtepu8_epi16(bytes));
        }
    };
    return ChromaLanesOf(widened(cb), widened(cr), k);
}

// Where a step's output goes, as `Stores` (simd_row_walk.h) says.
template <typename Stores>
inline void Put64(std::uint8_t* at, __m512i value) {
    if (Stores::streaming) {
        _mm512_stream_si512(reinterpret_cast<__m512i*>(at), value);
    } else {
        _mm512_storeu_si512(at, value);
    }
}

// A table where it is used (Loaded) or wherever the compiler keeps it.
template <bool AtUse>
inline __m512i TableAt(const ByteTable& table) {
    return AtUse ? Loaded(Load(table)) : Load(table);
}

template <typename Stores, bool TablesAtUse>
inline void PutBgr24Register(const ChannelBytes& c, int j, std::uint8_t* out, const ColourConstants& k) {
    const __m512i table = TableAt<TablesAtUse>(BgrTables[j]);
    const __m512i blueGreen = _mm512_permutex2var_epi8(c.blue, table, c.green);
    Put64<Stores>(out + j * RegisterBytes, _mm512_mask_permutexvar_epi8(blueGreen, k.redBytes[j], table, c.red));
}

// 192 bytes of BGR24, whole registers in address order.
template <typename Stores, bool TablesAtUse>
inline void StoreBgr24(const ChannelBytes& c, std::uint8_t* out, const ColourConstants& k) {
    PutBgr24Register<Stores, TablesAtUse>(c, 0, out, k);
    PutBgr24Register<Stores, TablesAtUse>(c, 1, out, k);
    PutBgr24Register<Stores, TablesAtUse>(c, 2, out, k);
}

// 128 bytes of 16-bit words.
template <typename Stores, bool TablesAtUse>
inline void StoreWords(const simd::WordBytes<64>& words, std::uint8_t* out) {
    Put64<Stores>(out, _mm512_permutex2var_epi8(words.low, TableAt<TablesAtUse>(WordTables[0]), words.high));
    Put64<Stores>(out + RegisterBytes,
                  _mm512_permutex2var_epi8(words.low, TableAt<TablesAtUse>(WordTables[1]), words.high));
}

}  // namespace
}  // namespace avx512
}  // namespace zodazi
