// The fixed-point BT.601 limited-range transform every kernel computes, its
// constant table and the per-pixel step that scalar code and SIMD row tails
// share. Functions here have internal linkage: this header is compiled into
// files built for different instruction sets, and one copy must never stand
// in for another.
#pragma once

#include <cstdint>

namespace zodazi {

// Four 16-bit lanes, lane 0 first in memory; every constant is loaded whole.
struct alignas(8) Lanes {
    std::uint16_t lane[4];
};

struct Yuy2Coefficients {
    Lanes LumaGain;        // 149: (Y * 149) >> 7
    Lanes GreenOffset;     // 136, added
    Lanes RedBlueOffsets;  // 223, 277, 223, 277
    Lanes BlueRedOffsets;  // 277, 223, 277, 223
    Lanes LowByteMask;     // 0x00FF
    Lanes GreenFromUV;     // 50, 104 (>> 7)
    Lanes BlueRedFromUV;   // 129, 102 (>> 6)
    Lanes GreenFromVU;     // 104, 50 (>> 7)
    Lanes RedBlueFromVU;   // 102, 129 (>> 6)
    Lanes Green5Mask;      // bytes F8 F8 F8 F8 00 00 00 00
    Lanes Green6Mask;      // bytes FC FC FC FC 00 00 00 00
};

struct I420Coefficients {
    Lanes LumaGain;     // 149 (>> 7)
    Lanes RedFromV;     // 204 (>> 7)
    Lanes BlueFromU;    // 129 (>> 6)
    Lanes RedOffset;    // 223
    Lanes GreenOffset;  // 136
    Lanes BlueOffset;   // 277
    Lanes GreenFromU;   // 50 (>> 7)
    Lanes GreenFromV;   // 104 (>> 7)
};

struct CoefficientTableLayout {
    Yuy2Coefficients yuy2;
    I420Coefficients i420;
};

extern const CoefficientTableLayout CoefficientTable;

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
    const I420Coefficients& c = CoefficientTable.i420;
    ChromaTerms terms;
    terms.blue = ((u * c.BlueFromU.lane[0]) >> 6) - c.BlueOffset.lane[0];
    terms.green = ((u * c.GreenFromU.lane[0]) >> 7) - c.GreenOffset.lane[0] + ((v * c.GreenFromV.lane[0]) >> 7);
    terms.red = ((v * c.RedFromV.lane[0]) >> 7) - c.RedOffset.lane[0];
    return terms;
}

inline int ScaledLuma(int y) {
    return (y * CoefficientTable.i420.LumaGain.lane[0]) >> 7;
}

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
