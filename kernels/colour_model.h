// The fixed-point BT.601 limited-range transform every row computes: its
// constants, stated once and at compile time, and the per-pixel step that
// the scalar rows use. Functions here have internal linkage: this header is
// compiled into files built for different instruction sets, and one copy
// must never stand in for another.
#pragma once

#include <cstdint>

namespace zodazi {

// One fixed-point factor: (x * gain) >> shift, the shift logical.
struct FixedTerm {
    int gain;
    int shift;
};

namespace colour {
namespace {

constexpr FixedTerm Luma{149, 7};        // 149/128
constexpr FixedTerm BlueFromU{129, 6};   // 129/64: 258/128 would not fit 16 bits
constexpr FixedTerm RedFromV{204, 7};    // 204/128
constexpr FixedTerm RedFromVYuy2{102, 6};  // the same factor where it shares blue's shift
constexpr FixedTerm GreenFromU{50, 7};   // 50/128
constexpr FixedTerm GreenFromV{104, 7};  // 104/128

// The constant parts of the equations, one per channel: blue and red are
// subtracted, green is added.
constexpr int BlueOffset = 277;
constexpr int GreenOffset = 136;
constexpr int RedOffset = 223;

constexpr int Apply(FixedTerm term, int x) { return (x * term.gain) >> term.shift; }

// Both red forms give the same value for every Cr byte.
constexpr bool RedFormsAgree() {
    for (int v = 0; v < 256; ++v) {
        if (Apply(RedFromV, v) != Apply(RedFromVYuy2, v)) return false;
    }
    return true;
}
static_assert(RedFormsAgree(), "the two red-from-Cr forms");

}  // namespace
}  // namespace colour

namespace {

inline std::uint8_t ClampToByte(int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Chroma terms of one (U, V) sample, shared by the pixels it serves.
struct ChromaTerms {
    int blue;   // ((U * 129) >> 6) - 277
    int green;  // ((U * 50) >> 7) - 136 + ((V * 104) >> 7), subtracted
    int red;    // ((V * 204) >> 7) - 223
};

inline ChromaTerms ChromaTermsOf(int u, int v) {
    using namespace colour;
    ChromaTerms terms;
    terms.blue = Apply(BlueFromU, u) - BlueOffset;
    terms.green = Apply(GreenFromU, u) - GreenOffset + Apply(GreenFromV, v);
    terms.red = Apply(RedFromV, v) - RedOffset;
    return terms;
}

inline int ScaledLuma(int y) { return colour::Apply(colour::Luma, y); }

// Writes blue, green, red.
inline void StoreRgb24(int luma, const ChromaTerms& terms, std::uint8_t* out) {
    out[0] = ClampToByte(luma + terms.blue);
    out[1] = ClampToByte(luma - terms.green);
    out[2] = ClampToByte(luma + terms.red);
}

inline std::uint16_t PackRgb555(int luma, const ChromaTerms& terms) {
    const int b = ClampToByte(luma + terms.blue), g = ClampToByte(luma - terms.green);
    const int r = ClampToByte(luma + terms.red);
    return static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

inline std::uint16_t PackRgb565(int luma, const ChromaTerms& terms) {
    const int b = ClampToByte(luma + terms.blue), g = ClampToByte(luma - terms.green);
    const int r = ClampToByte(luma + terms.red);
    return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// 16-bit words are stored low byte first whatever the host's byte order.
inline void StoreWord(std::uint16_t word, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(word);
    out[1] = static_cast<std::uint8_t>(word >> 8);
}

}  // namespace
}  // namespace zodazi
